# Writes the AppStream data from its template: the release of this version,
# dated and described from the first entry of the Debian changelog, and the
# project's web address and screenshot only when one is given.
#   cmake -DTEMPLATE=... -DOUTPUT=... -DCHANGELOG=... -DVERSION=... -DAPP_ID=...
#         [-DHOMEPAGE=https://...] -P Metainfo.cmake
foreach(required TEMPLATE OUTPUT CHANGELOG VERSION APP_ID)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "Metainfo.cmake: ${required} is not set")
  endif()
endforeach()

# Semicolons would split CMake's lists: they travel as @SEMICOLON@.
file(READ ${CHANGELOG} changelog)
string(REPLACE ";" "@SEMICOLON@" changelog "${changelog}")
string(REPLACE "\n" ";" lines "${changelog}")
set(release_version "")
set(release_date "")
set(items "")
set(item "")
foreach(line IN LISTS lines)
  if(release_version STREQUAL "" AND line MATCHES "^[a-z0-9.+-]+ \\(([^)]+)\\)")
    set(release_version ${CMAKE_MATCH_1})
  elseif(line MATCHES "^  \\* (.*)$")
    if(NOT item STREQUAL "")
      list(APPEND items "${item}")
    endif()
    set(item "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^    (.*)$" AND NOT item STREQUAL "")
    string(APPEND item " ${CMAKE_MATCH_1}")
  elseif(line MATCHES "^ -- .*  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    set(day ${CMAKE_MATCH_1})
    set(month_name ${CMAKE_MATCH_2})
    set(year ${CMAKE_MATCH_3})
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(FIND months ${month_name} month)
    if(month LESS 0)
      message(FATAL_ERROR "Metainfo.cmake: no month in the changelog's trailer line: ${line}")
    endif()
    math(EXPR month "${month} + 1")
    if(month LESS 10)
      set(month "0${month}")
    endif()
    if(day LESS 10)
      set(day "0${day}")
    endif()
    set(release_date "${year}-${month}-${day}")
    break()
  endif()
endforeach()
if(NOT item STREQUAL "")
  list(APPEND items "${item}")
endif()
if(NOT release_version STREQUAL VERSION)
  message(FATAL_ERROR "Metainfo.cmake: the changelog's first entry is ${release_version}, the project ${VERSION}")
endif()
if(release_date STREQUAL "")
  message(FATAL_ERROR "Metainfo.cmake: the changelog's first entry has no date")
endif()

function(xml_escaped out text)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(RELEASES "<release version=\"${VERSION}\" date=\"${release_date}\">")
if(items)
  string(APPEND RELEASES "\n      <description>\n        <ul>")
  foreach(entry IN LISTS items)
    xml_escaped(entry "${entry}")
    string(REPLACE "@SEMICOLON@" ";" entry "${entry}")
    string(APPEND RELEASES "\n          <li>${entry}</li>")
  endforeach()
  string(APPEND RELEASES "\n        </ul>\n      </description>\n    ")
endif()
string(APPEND RELEASES "</release>")

# The project has no web address of its own: without one, neither the
# address nor a screenshot (which would have to live there) is named.
set(WEB "")
if(DEFINED HOMEPAGE AND NOT HOMEPAGE STREQUAL "")
  if(NOT HOMEPAGE MATCHES "^https?://[A-Za-z0-9.-]+(:[0-9]+)?(/[A-Za-z0-9._~/%-]*)?$")
    message(FATAL_ERROR "Metainfo.cmake: QUILLET_HOMEPAGE is not a plain http(s) address: ${HOMEPAGE}")
  endif()
  string(REGEX REPLACE "/$" "" base "${HOMEPAGE}")
  set(WEB "<url type=\"homepage\">${HOMEPAGE}</url>
  <screenshots>
    <screenshot type=\"default\">
      <caption>The watch list with auctions in each state</caption>
      <image>${base}/screenshots/main-window.png</image>
    </screenshot>
  </screenshots>")
endif()

set(QUILLET_APP_ID ${APP_ID})
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
