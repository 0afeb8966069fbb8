# Loaded by the Windows toolchain after CMake's own platform rules: DLLs
# carry their plain names (trel.dll, ZebInterfaceManager70.dll), as the
# host loads them; import libraries keep the lib prefix (libtrel.dll.a).
set(CMAKE_SHARED_LIBRARY_PREFIX "")
set(CMAKE_SHARED_MODULE_PREFIX "")
