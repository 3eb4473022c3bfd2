# The programs are hardened as Debian builds its packages: a stack protector,
# fortified C library calls (they need an optimised build; the sanitizers bring
# checks of their own) and a relocation table made read-only at start.
option(QUILLET_HARDENING "Build with the hardening flags" ON)
if(QUILLET_HARDENING)
  add_compile_options(-fstack-protector-strong)
  if(NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize" AND NOT QUILLET_BUILD_FUZZ)
    add_compile_options("$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  endif()
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
