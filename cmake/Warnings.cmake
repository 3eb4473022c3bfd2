# Shared compile flags for every target of the project.
add_library(quillet_flags INTERFACE)
target_compile_options(quillet_flags INTERFACE -Wall -Wextra -Wpedantic -Wshadow)
if(QUILLET_WERROR)
  target_compile_options(quillet_flags INTERFACE -Werror)
endif()
target_compile_definitions(quillet_flags INTERFACE
  QT_NO_CAST_FROM_BYTEARRAY
  QT_NO_URL_CAST_FROM_STRING
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_NO_FOREACH)
