# Read by cpack for each generator: the DEB package puts the tree under /opt/<name>, whole (the
# folder its conffiles are listed in); the archive holds it under its top folder, the package's
# file name. That folder is staged as the install prefix rather than added by the archive
# generator, which writes no entry for the top folder it adds: tar would then make it with the
# extractor's umask (0700 under umask 077, closed to every other user).
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_PACKAGING_INSTALL_PREFIX "${CPACK_KESTRIX_DEB_PREFIX}")
elseif(CPACK_GENERATOR STREQUAL "TGZ")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  set(CPACK_PACKAGING_INSTALL_PREFIX "/${CPACK_PACKAGE_FILE_NAME}")
endif()
