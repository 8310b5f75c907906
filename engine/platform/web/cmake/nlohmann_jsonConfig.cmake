# nlohmann_json for the browser build. The host's package points at /usr/include, whose C headers
# must not reach em++, so the target sees a private folder holding only a link to the json headers.
set(BRAKKOR_WEB_NLOHMANN_HEADERS "/usr/include/nlohmann" CACHE PATH "Folder holding nlohmann/json.hpp's headers")
if(NOT EXISTS "${BRAKKOR_WEB_NLOHMANN_HEADERS}/json.hpp")
  set(nlohmann_json_FOUND FALSE)
  set(nlohmann_json_NOT_FOUND_MESSAGE "no json.hpp in ${BRAKKOR_WEB_NLOHMANN_HEADERS} (nlohmann-json3-dev)")
  return()
endif()
set(_brakkor_json_include "${CMAKE_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${_brakkor_json_include}")
if(NOT EXISTS "${_brakkor_json_include}/nlohmann")
  file(CREATE_LINK "${BRAKKOR_WEB_NLOHMANN_HEADERS}" "${_brakkor_json_include}/nlohmann" SYMBOLIC)
endif()
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES
                                                                "${_brakkor_json_include}")
endif()
set(nlohmann_json_FOUND TRUE)
