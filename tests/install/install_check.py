#!/usr/bin/python3
"""Checks the installation of a build tree: `cmake --install BUILD --prefix <tmp>/staged`, then
one of these, chosen with --check:

  run       the installed tree is moved to another folder and runs there: for each deliverable
            (releases 2000 and r14), the viewer command and the open-metafile command play the
            e2e cases viewer-washer and open-parts through the installed kestrix-host with
            nothing in the environment but the drive table and the registry folder; transcript,
            dump and DXF (tests/host/dxf_check.py: ezdxf strictly, and GDAL) must be as in the
            build tree, and the viewer's drawing holds the washer block, placed. The README's
            example of the installed host, with the build tree's kestrix-host in its place, runs
            the build tree as well
  paths     no installed file holds the absolute path of the source folder, of the build folder
            or of the folder it was installed into; start.env names folders only through
            %DirOfThisFile%; the sample installation is installed whole. With --sanitized (a
            build with the address and UB sanitizers, whose instrumentation records the
            absolute source file names) the programs and libraries are checked only for their
            run paths
  package   cpack, run under umask 077, makes a TGZ archive (and a DEB package where dpkg-deb
            and dpkg-shlibdeps are at hand) that lists exactly the installed files, every folder
            with mode 0755 and every file 0644 or 0755, the programs and libraries stripped; the
            DEB package's conffiles are the files that users and administrators change, and its
            Depends are what dpkg-shlibdeps finds the packaged programs need, with versions. The
            archive has an entry for every folder it makes, its top folder included: extracted
            by tar under umask 077 every folder is 0755, and the README's example of the
            installed host, run as written in it, works for another user (nobody, where this
            runs as root)
  dpkg      the DEB package, installed into a private dpkg root, keeps what its users and
            administrators changed: the options dialog's saves in user/plinth.cfg and a note
            added to each other file they edit survive a reinstall, an upgrade to a higher
            release, a downgrade back, a removal and a later install, and go only with --purge,
            which leaves nothing of the package behind, not even after a save killed before its
            rename (with strace, where it is at hand) left its temporary file beside plinth.cfg.
            Never touches the machine's own dpkg database.
            Skipped (exit status 77) where dpkg is not at hand

Everything happens in a temporary folder that is removed at the end. Exit status 0 when the check
passes.
"""
import argparse
import os
import pwd
import re
import shutil
import stat
import subprocess
import sys
import tarfile
import tempfile

sys.dont_write_bytecode = True  # keep the source tree free of compiled files
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
from e2e_support import check, read  # noqa: E402

DXF_CHECK = os.path.join(HERE, "..", "host", "dxf_check.py")
SAMPLE = os.path.join("share", "kestrix")
# Programs, modules and support files an installation must hold, besides the sample installation.
REQUIRED = ["bin/kestrix-host", "bin/libkestrix2000.so", "bin/libkestrix.so", "bin/start.env",
            "bin/kestrix.lin", "bin/support/acad.lin", "bin/trovstart", "bin/demo-viewer",
            "bin/demo-shaft", "bin/demo-assembly", "bin/demo-connect", "lib/libkxplatform.so",
            "lib/libkestrixhost.so"]
SAMPLE_FOLDERS = ("quorvel", "setup", "user", "parts")
DEB_PREFIX = "/opt/kestrix"
DEB_TOOLS = ("dpkg-deb", "dpkg-shlibdeps")  # what cpack needs to make the DEB package
# What users and administrators edit, so the DEB package's conffiles, each with the comment a
# note in it starts with: the user configuration that the options dialog saves into, start.env,
# the launcher settings, the dialog file, the line-type and colour definitions, and the line-type
# files (kestrix.lin, which the user configuration names, beside the deliverables, the host's
# default support/acad.lin, and the one among the setup files).
EDITED = {SAMPLE + "/user/plinth.cfg": ";", "bin/start.env": ";",
          SAMPLE + "/setup/trovsol.cfg": ";", SAMPLE + "/setup/kestrix.dcl": "//",
          SAMPLE + "/setup/dxflinetypes.def": ";", SAMPLE + "/setup/dxflinecolors.def": ";",
          "bin/kestrix.lin": ";;", "bin/support/acad.lin": ";;",
          SAMPLE + "/setup/kestrix.lin": ";;"}
SKIPPED = 77  # the exit status ctest reports as a skip
# The options dialog as a user works it: a hidden-layer setting and a named configuration saved.
OPTIONS_SAVE = ("command TROVoptions\ntile layer_hidden UNSICHTBAR\npress save\n"
                "tile cfgname Werk A\npress accept\npress accept\n")

failures = []


def fail(text):
    failures.append(text)
    print("FAIL: " + text)


def files_under(root):
    """Paths of every file and symbolic link under root, relative to it, with '/'."""
    out = []
    for folder, _, names in os.walk(root):
        for name in names:
            out.append(os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/"))
    return sorted(out)


def install(args, prefix):
    run = subprocess.run([args.cmake, "--install", args.build, "--prefix", prefix],
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=300)
    if run.returncode != 0:
        sys.exit("FAIL: cmake --install failed:\n" + run.stdout.decode(errors="replace"))


def check_paths(args, root, staged, sanitized):
    installed = files_under(root)
    for name in REQUIRED:
        if name not in installed:
            fail("%s is not installed" % name)
    for folder in SAMPLE_FOLDERS:
        source = os.path.join(args.source, "examples", folder)
        for name in files_under(source):
            target = os.path.join(root, SAMPLE, folder, name)
            if not os.path.isfile(target):
                fail("%s/%s of the sample installation is not installed" % (folder, name))
            elif read(target) != read(os.path.join(source, name)):
                fail("%s/%s is installed with other content" % (folder, name))

    forbidden = {os.path.abspath(args.source), os.path.realpath(args.source),
                 os.path.abspath(args.build), os.path.realpath(args.build), staged,
                 os.path.realpath(staged)}
    for name in installed:
        path = os.path.join(root, name)
        if os.path.islink(path):
            text = os.readlink(path).encode()
        else:
            with open(path, "rb") as f:
                text = f.read()
        if sanitized and text.startswith(b"\x7fELF"):
            text = subprocess.run(["readelf", "-d", path], stdout=subprocess.PIPE,
                                  check=True).stdout
        for folder in forbidden:
            if folder.encode() in text:
                fail("%s holds the absolute path %s" % (name, folder))

    start_env = read(os.path.join(root, "bin", "start.env"))
    environs = {}
    block = None
    for line in start_env.splitlines():
        line = line.strip()
        if line.startswith("[") and line.endswith("]"):
            block = line[1:-1].upper()
        elif block == "ENVIRONS" and "=" in line and not line.startswith(";"):
            key, _, value = line.partition("=")
            environs[key.strip().upper()] = value.strip()
    for key in ("QUORVEL", "QUORVEL_SETUP", "QUORVEL_USER", "QUORVEL_BIN"):
        value = environs.get(key)
        if value is None:
            fail("start.env does not set %s" % key)
        elif not value.lower().startswith("%dirofthisfile%"):
            fail("start.env names %s=%s, not through %%DirOfThisFile%%" % (key, value))
    if environs.get("QUORVEL_LANGUAGE") != "english":
        fail("start.env sets QUORVEL_LANGUAGE=%r" % environs.get("QUORVEL_LANGUAGE"))


def case_settings(cases, name):
    """The files a case copies into its run folder (named relative to the sample installation)."""
    copies = []
    path = os.path.join(cases, name + ".expect")
    if os.path.exists(path):
        for line in read(path).splitlines():
            word, _, rest = line.strip().partition(" ")
            if word == "copy":
                copies += rest.split()
    return copies


def check_washer_block(dxf):
    """The viewer's drawing: one INSERT of the washer block at 100,50 turned by 30 degrees; the
    block holds the washer's two circles and two lines."""
    import ezdxf
    doc = ezdxf.readfile(dxf)
    inserts = [e for e in doc.modelspace()]
    if len(inserts) != 1 or inserts[0].dxftype() != "INSERT":
        fail("the viewer's drawing holds %r" % [e.dxftype() for e in inserts])
        return
    insert = inserts[0]
    if insert.dxf.name != "Washer 10.5 View1":
        fail("the viewer inserted block %r" % insert.dxf.name)
        return
    if (abs(insert.dxf.insert.x - 100) > 1e-9 or abs(insert.dxf.insert.y - 50) > 1e-9
            or abs(insert.dxf.rotation - 30) > 1e-9):
        fail("the washer lies at %r turned by %r" % (insert.dxf.insert, insert.dxf.rotation))
    kinds = sorted(e.dxftype() for e in doc.blocks.get(insert.dxf.name))
    if kinds != ["CIRCLE", "CIRCLE", "LINE", "LINE"]:
        fail("the washer block holds %r" % kinds)


def check_run(args, root, tmp):
    host = os.path.join(root, "bin", "kestrix-host")
    for release in ("2000", "r14"):
        # The viewer hands over its first part, the washer, when no part is chosen.
        for case in ("viewer-washer", "open-parts"):
            label = "%s.%s" % (case, release)
            work = os.path.join(tmp, "run", label)
            for d in ("c", "registry"):
                os.makedirs(os.path.join(work, d))
            for name in case_settings(args.cases, case):
                shutil.copy2(os.path.join(root, SAMPLE, name), work)
            transcript = os.path.join(work, "transcript.txt")
            dump = os.path.join(work, "dump.txt")
            dxf = os.path.join(work, "drawing.dxf")
            env = {"KESTRIX_DRIVES": "c=" + os.path.join(work, "c"),
                   "KESTRIX_REGISTRY": os.path.join(work, "registry")}
            run = subprocess.run([host, "--release", release, "--transcript", transcript,
                                  "--dump", dump, "--dxf", dxf,
                                  os.path.join(args.cases, case + ".script")],
                                 cwd=work, env=env, stdout=subprocess.PIPE,
                                 stderr=subprocess.PIPE, timeout=120)
            if run.returncode != 0:
                fail("%s: the installed kestrix-host exits with %d:\n%s"
                     % (label, run.returncode, run.stderr.decode(errors="replace")))
                continue
            for suffix, path, whole in (("transcript", transcript, True), ("dump", dump, False)):
                expected = read(os.path.join(args.cases, "%s.%s" % (case, suffix)))
                actual = read(path) if os.path.exists(path) else ""
                if not check("%s %s" % (label, suffix), expected, actual, whole):
                    fail("%s: the %s differs from the build tree's" % (label, suffix))
            checked = subprocess.run(["/usr/bin/python3", DXF_CHECK, dxf, dump],
                                     stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                     timeout=300)
            if checked.returncode != 0:
                fail("%s: the DXF check failed:\n%s"
                     % (label, checked.stdout.decode(errors="replace")))
            if case == "viewer-washer":
                check_washer_block(dxf)
    # The README's example of the installed host runs the build tree as the README says: with
    # the build tree's kestrix-host in its place and the same drive table.
    home = os.path.join(tmp, "build-tree-home")
    os.makedirs(home)
    check_readme_example(args, args.build, home, None)


def cpack(args, generator, folder, *defines, umask=-1):
    """The package cpack makes of the build tree into folder with the generator, each define a
    NAME=VALUE overriding a CPack setting, under umask (-1: this process's); None when it
    failed."""
    command = [args.cpack, "-G", generator, "-B", folder]
    for define in defines:
        command += ["-D", define]
    run = subprocess.run(command + ["--config", os.path.join(args.build, "CPackConfig.cmake")],
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=300,
                         umask=umask)
    out = run.stdout.decode(errors="replace")
    made = re.findall(r"package: (\S+) generated", out)
    if run.returncode != 0 or not made:
        fail("cpack -G %s failed:\n%s" % (generator, out))
        return None
    return made[0]


def archive_modes(data):
    """The name and mode ('drwxr-xr-x') of each member of the tar archive that data holds, an
    open file read through once."""
    with tarfile.open(fileobj=data, mode="r|*") as archive:
        return [(m.name, stat.filemode(m.mode | (stat.S_IFDIR if m.isdir() else
                                                 stat.S_IFLNK if m.issym() else stat.S_IFREG)))
                for m in archive]


def check_modes(generator, members):
    """Folders 0755, files 0644 or 0755: the tree is usable by everyone it is installed for."""
    for name, mode in members:
        if mode not in ("drwxr-xr-x", "-rw-r--r--", "-rwxr-xr-x", "lrwxrwxrwx"):
            fail("%s holds %s with mode %s" % (generator, name, mode))


def deb_modes(package, part):
    """The names and modes of the DEB package's files (part "fsys") or control files ("ctrl")."""
    extract = subprocess.Popen(["dpkg-deb", "--%s-tarfile" % part, package],
                               stdout=subprocess.PIPE)
    members = archive_modes(extract.stdout)
    extract.stdout.close()
    if extract.wait() != 0:
        fail("dpkg-deb --%s-tarfile %s exits with %d" % (part, package, extract.returncode))
    return members


def readme_example(args, program):
    """The README's sh block that runs program, as written there; None when there is none."""
    for block in re.findall(r"```sh\n(.*?)```", read(os.path.join(args.source, "README.md")),
                            re.S):
        if program in block:
            return block
    return None


def check_readme_example(args, tree, home, user):
    """Runs the README's example of the installed host as written, but for the installation's
    folder (/opt/kestrix there, tree here), in home, which is also $HOME, as user (a password
    entry; None: as this process). It must save the viewer's drawing with the washer."""
    example = readme_example(args, DEB_PREFIX + "/bin/kestrix-host")
    if example is None:
        fail("the README shows no example of the installed kestrix-host")
        return
    command = ["/bin/sh", "-c", example.replace(DEB_PREFIX + "/", tree + "/")]
    if user is not None:
        command = ["setpriv", "--reuid=%d" % user.pw_uid, "--regid=%d" % user.pw_gid,
                   "--clear-groups", "--"] + command
    run = subprocess.run(command, cwd=home, env={"HOME": home, "PATH": "/usr/bin:/bin"},
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
    who = user.pw_name if user is not None else "this user"
    dxf = os.path.join(home, "drawing.dxf")
    if run.returncode != 0 or not os.path.exists(dxf):
        fail("the README's example of the installed host, run as %s, exits with %d:\n%s"
             % (who, run.returncode, run.stdout.decode(errors="replace")))
        return
    check_washer_block(dxf)


def check_extracted(args, package, tmp):
    """The archive as an administrator unpacks it: tar under umask 077 (with the modes of the
    archive's entries, as tar keeps them for root), then the README's example run by another
    user."""
    into = os.path.join(tmp, "extracted")
    os.makedirs(into)
    run = subprocess.run(["tar", "-x", "-p", "-z", "-f", package, "-C", into], umask=0o077,
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=300)
    if run.returncode != 0:
        fail("tar cannot extract the archive:\n" + run.stdout.decode(errors="replace"))
        return
    for folder, _, _ in os.walk(into):
        if folder != into and stat.S_IMODE(os.lstat(folder).st_mode) != 0o755:
            fail("extracted under umask 077, %s has mode %o"
                 % (os.path.relpath(folder, into), stat.S_IMODE(os.lstat(folder).st_mode)))
    tree = os.path.join(into, os.path.basename(package)[:-len(".tar.gz")])
    # Another user reaches the archive and a home of its own through the temporary folder, where
    # every folder above it lets others pass.
    os.chmod(tmp, 0o755)
    above = os.path.dirname(os.path.realpath(tmp))
    reachable = True
    while reachable and above != "/":
        reachable = bool(os.stat(above).st_mode & stat.S_IXOTH)
        above = os.path.dirname(above)
    user = None
    if os.geteuid() == 0 and shutil.which("setpriv") and reachable:
        try:
            user = pwd.getpwnam("nobody")
        except KeyError:
            pass
    if user is None:
        print("note: the README's example runs as this user (not root, no setpriv or nobody, "
              "or the temporary folder closed to others)")
    home = os.path.join(tmp, "home")
    os.makedirs(home)
    if user is not None:
        os.chown(home, user.pw_uid, user.pw_gid)
    check_readme_example(args, tree, home, user)


def elf_files(tree):
    """The paths of the ELF files (programs and libraries) under tree."""
    out = []
    for name in files_under(tree):
        path = os.path.join(tree, name)
        if os.path.isfile(path) and not os.path.islink(path):
            with open(path, "rb") as f:
                if f.read(4) == b"\x7fELF":
                    out.append(path)
    return out


def check_stripped(generator, tree):
    """Every program and library of the package without debug information and symbol table."""
    programs = elf_files(tree)
    if not programs:
        fail("%s holds no program" % generator)
    for path in programs:
        sections = subprocess.run(["readelf", "-S", "-W", path], stdout=subprocess.PIPE,
                                  check=True).stdout.decode()
        kept = sorted(set(re.findall(r"\] (\.debug_\w+|\.symtab) ", sections)))
        if kept:
            fail("%s holds %s with %s" % (generator, os.path.relpath(path, tree), kept))


def check_depends(package, tmp):
    """The DEB package's Depends are what dpkg-shlibdeps finds for its programs and libraries (the
    package's own libraries found through their run paths), with the lowest version of each that
    has every symbol they use, where the library's package records its symbols' versions."""
    tree = os.path.join(tmp, "deb")
    subprocess.run(["dpkg-deb", "-x", package, tree], check=True)
    check_stripped("DEB", tree)
    work = os.path.join(tmp, "shlibdeps")
    os.makedirs(os.path.join(work, "debian"))
    with open(os.path.join(work, "debian", "control"), "w") as f:
        f.write("Source: kestrix\n\nPackage: kestrix\nArchitecture: any\n")
    run = subprocess.run(["dpkg-shlibdeps", "-O"] + elf_files(tree), cwd=work,
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    found = re.search(r"^shlibs:Depends=(.*)$", run.stdout.decode(), re.M)
    if run.returncode != 0 or not found:
        fail("dpkg-shlibdeps finds nothing for the DEB package's programs:\n"
             + run.stderr.decode(errors="replace"))
        return
    needed = set(found.group(1).split(", "))
    depends = set(subprocess.run(["dpkg-deb", "-f", package, "Depends"], stdout=subprocess.PIPE,
                                 check=True).stdout.decode().strip().split(", "))
    if depends != needed:
        fail("the DEB package depends on %s, the programs need %s" % (sorted(depends),
                                                                      sorted(needed)))


def check_package(args, root, tmp):
    installed = set(files_under(root))
    pack = os.path.join(tmp, "pack")
    generators = ["TGZ"] + (["DEB"] if all(shutil.which(tool) for tool in DEB_TOOLS) else [])
    for generator in generators:
        # Packed as by a packager whose umask lets no one else read what they make.
        package = cpack(args, generator, pack, umask=0o077)
        if package is None:
            continue
        if generator == "TGZ":
            with open(package, "rb") as f:
                members = archive_modes(f)
            check_modes(generator, members)
            names = [name for name, mode in members if not mode.startswith("d")]
            top = os.path.basename(package)[:-len(".tar.gz")] + "/"
            listed = {n[len(top):] for n in names if n.startswith(top)}
            if len(listed) != len(names):
                fail("the archive holds files outside %s" % top)
            folders = {name.rstrip("/") for name, mode in members if mode.startswith("d")}
            for name, _ in members:
                parent = os.path.dirname(name.rstrip("/"))
                while parent and parent not in folders:
                    fail("the archive has no entry for its folder %s/" % parent)
                    folders.add(parent)
                    parent = os.path.dirname(parent)
            check_extracted(args, package, tmp)
            check_stripped(generator, os.path.join(tmp, "extracted"))
        else:
            members = deb_modes(package, "fsys")
            check_modes(generator, members + deb_modes(package, "ctrl"))
            listed = set()
            for name, mode in members:
                if mode.startswith("d"):
                    continue
                if not name.startswith("." + DEB_PREFIX + "/"):
                    fail("the DEB package installs %s outside %s" % (name, DEB_PREFIX))
                listed.add(name[len("." + DEB_PREFIX + "/"):])
            info = subprocess.run(["dpkg-deb", "-f", package, "Package", "Version"],
                                  stdout=subprocess.PIPE, check=True).stdout.decode()
            if "Package: kestrix" not in info or "Version: " not in info:
                fail("the DEB package's control fields: %s" % info)
            conffiles = set(subprocess.run(["dpkg-deb", "--info", package, "conffiles"],
                                           stdout=subprocess.PIPE).stdout.decode().split())
            edited = {DEB_PREFIX + "/" + name for name in EDITED}
            if conffiles != edited:
                fail("the DEB package's conffiles list %s more and lack %s"
                     % (sorted(conffiles - edited), sorted(edited - conffiles)))
            check_depends(package, tmp)
        if listed != installed:
            fail("%s lists %s more and lacks %s" % (generator, sorted(listed - installed),
                                                    sorted(installed - listed)))
        print("%s: %s, %d files" % (generator, os.path.basename(package), len(listed)))


def check_dpkg(args, tmp):
    missing = [tool for tool in ("dpkg", "dpkg-query") + DEB_TOOLS if not shutil.which(tool)]
    if missing:
        print("SKIP: %s not at hand, so no DEB package is made here" % ", ".join(missing))
        return SKIPPED
    machine_status = "/var/lib/dpkg/status"
    machine_before = read(machine_status) if os.path.exists(machine_status) else None

    first = cpack(args, "DEB", os.path.join(tmp, "first"))
    if first is None:
        return
    version = subprocess.run(["dpkg-deb", "-f", first, "Version"], stdout=subprocess.PIPE,
                             check=True).stdout.decode().strip()
    higher = version + ".1"
    second = cpack(args, "DEB", os.path.join(tmp, "second"), "CPACK_PACKAGE_VERSION=" + higher)
    if second is None:
        return

    # A database of its own: dpkg installs below root and records there, nowhere else.
    root = os.path.join(tmp, "root")
    admin = os.path.join(root, "var", "lib", "dpkg")
    for folder in ("info", "updates", "triggers"):
        os.makedirs(os.path.join(admin, folder))
    for name in ("status", "available"):
        open(os.path.join(admin, name), "w").close()
    options = ["--root=" + root, "--admindir=" + admin, "--log=" + os.path.join(tmp, "dpkg.log")]
    # The private database holds none of the run-time packages the DEB depends on; dpkg wants
    # ldconfig and start-stop-daemon on the PATH, and lets others than root use a root of their
    # own only when told so. Standard input is closed: a conffile question fails the step.
    options.append("--force-depends")
    # The maintainer scripts run in this process's root, not chroot-ed into the private one (it
    # holds no shell); dpkg tells them the private root in $DPKG_ROOT.
    options.append("--force-script-chrootless")
    if os.geteuid() != 0:
        options.append("--force-not-root")
    env = dict(os.environ)
    env["PATH"] = env.get("PATH", "/usr/bin:/bin") + ":/usr/sbin:/sbin"

    def dpkg(step, *arguments):
        run = subprocess.run(["dpkg"] + options + list(arguments), env=env,
                             stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, timeout=300)
        if run.returncode != 0:
            fail("%s: dpkg %s exits with %d:\n%s" % (step, " ".join(arguments), run.returncode,
                                                     run.stdout.decode(errors="replace")))
        return run.returncode == 0

    def status():
        run = subprocess.run(["dpkg-query", "--admindir=" + admin, "-W",
                              "-f=${db:Status-Abbrev}${Version}", "kestrix"],
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        return run.stdout.decode().strip() if run.returncode == 0 else "unknown"

    tree = root + DEB_PREFIX
    if not dpkg("install", "--install", first):
        return

    # The user saves options; the administrator edits start.env.
    user_cfg = os.path.join(tree, SAMPLE, "user", "plinth.cfg")
    packaged = read(user_cfg)
    work = os.path.join(tmp, "work")
    for folder in ("c", "registry"):
        os.makedirs(os.path.join(work, folder))
    script = os.path.join(work, "save.script")
    with open(script, "w") as f:
        f.write(OPTIONS_SAVE)
    transcript = os.path.join(work, "transcript.txt")

    def save_options(*wrapper):
        """The installed host saving options, run through the command wrapper."""
        return subprocess.run(list(wrapper) + [os.path.join(tree, "bin", "kestrix-host"),
                                               "--release", "2000", "--transcript", transcript,
                                               script], cwd=work,
                              env={"KESTRIX_DRIVES": "c=" + os.path.join(work, "c"),
                                   "KESTRIX_REGISTRY": os.path.join(work, "registry")},
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)

    run = save_options()
    saved = read(user_cfg)
    if run.returncode != 0 or saved == packaged or "UNSICHTBAR" not in saved \
            or "Werk A" not in saved:
        fail("the options dialog did not save into the installed plinth.cfg (exit %d):\n%s\n%s"
             % (run.returncode, run.stdout.decode(errors="replace"),
                read(transcript) if os.path.exists(transcript) else ""))
        return
    # The administrator adds a note to each of the other files.
    for name, comment in EDITED.items():
        if name != SAMPLE + "/user/plinth.cfg":
            with open(os.path.join(tree, name), "a") as f:
                f.write("%s the administrator's note\n" % comment)
    edited = {os.path.join(tree, name): read(os.path.join(tree, name)) for name in EDITED}

    for step, arguments, expected in (
            ("reinstall", ["--install", first], "ii " + version),
            ("upgrade", ["--install", second], "ii " + higher),
            ("downgrade", ["--install", first], "ii " + version),
            ("remove", ["--remove", "kestrix"], "rc " + version),
            ("install after removal", ["--install", second], "ii " + higher)):
        if not dpkg(step, *arguments):
            return
        if status() != expected:
            fail("%s: the package's state is %r, not %r" % (step, status(), expected))
        for path, text in edited.items():
            name = os.path.relpath(path, tree)
            if not os.path.exists(path):
                fail("%s: %s is gone" % (step, name))
            elif read(path) != text:
                fail("%s: %s is replaced" % (step, name))
        leftovers = [name for name in files_under(tree) if ".dpkg-" in name]
        if leftovers:
            fail("%s: dpkg left %s" % (step, leftovers))
        host_there = os.path.exists(os.path.join(tree, "bin", "kestrix-host"))
        if host_there != expected.startswith("ii"):
            fail("%s: kestrix-host is %s" % (step, "there" if host_there else "gone"))

    # A save killed between writing its temporary file and renaming it over plinth.cfg leaves
    # the temporary beside it, which the purge must take too. Without strace the leftover is made
    # as such a save leaves it: named after a process that no longer runs.
    if shutil.which("strace"):
        save_options("strace", "-f", "-o", os.devnull,
                     "-e", "inject=rename,renameat,renameat2:signal=SIGKILL")
    else:
        gone = subprocess.Popen(["true"])
        gone.wait()
        open(os.path.join(os.path.dirname(user_cfg),
                          ".plinth.cfg.tmp-%d-%s" % (gone.pid, os.urandom(4).hex())), "w").close()
    interrupted = [name for name in os.listdir(os.path.dirname(user_cfg))
                   if re.fullmatch(r"\.plinth\.cfg\.tmp-[0-9]+-[0-9a-f]{8}", name)]
    if len(interrupted) != 1 or read(user_cfg) != edited[user_cfg]:
        fail("the interrupted save left %s and %s plinth.cfg"
             % (interrupted, "kept" if read(user_cfg) == edited[user_cfg] else "changed"))
    if not dpkg("purge", "--purge", "kestrix"):
        return
    if os.path.exists(tree):
        fail("purge: %s is left with %s" % (DEB_PREFIX, files_under(tree)))
    if status() != "unknown":
        fail("purge: the package's state is %r" % status())
    if machine_before is not None and read(machine_status) != machine_before:
        fail("the machine's own dpkg database changed")


def check_staged(args, tmp):
    """The checks of the tree that cmake --install lays out in tmp."""
    staged = os.path.join(tmp, "staged")
    install(args, staged)
    if args.check == "paths":
        check_paths(args, staged, staged, args.sanitized)
    elif args.check == "package":
        check_package(args, staged, tmp)
    else:
        # Moved, as an administrator copies the installation to another place.
        root = os.path.join(tmp, "elsewhere", "kestrix")
        os.makedirs(os.path.dirname(root))
        os.rename(staged, root)
        check_run(args, root, tmp)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--check", required=True, choices=["run", "paths", "package", "dpkg"])
    ap.add_argument("--cmake", required=True)
    ap.add_argument("--cpack", required=True)
    ap.add_argument("--build", required=True, help="the build tree to install")
    ap.add_argument("--source", required=True, help="the source tree")
    ap.add_argument("--cases", required=True, help="the e2e cases folder")
    ap.add_argument("--sanitized", action="store_true", help="a build with the sanitizers")
    args = ap.parse_args()
    for name in ("build", "source", "cases"):
        setattr(args, name, os.path.abspath(getattr(args, name)))

    tmp = tempfile.mkdtemp(prefix="kestrix-install-")
    try:
        if args.check == "dpkg":
            # cpack installs the build tree itself: nothing to stage.
            if check_dpkg(args, tmp) == SKIPPED:
                return SKIPPED
        else:
            check_staged(args, tmp)
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    if failures:
        print("%d check(s) failed" % len(failures))
        return 1
    print("install check %s passed" % args.check)
    return 0


if __name__ == "__main__":
    sys.exit(main())
