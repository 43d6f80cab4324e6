# Third-party libraries, all from Debian packages (scripts/install-deps installs them).
# Their headers are included as system headers so our warnings-as-errors stay ours.
find_package(Threads REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(spdlog REQUIRED)
find_package(fmt REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(Bullet REQUIRED)
find_package(glm REQUIRED)
find_package(SDL2 REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
if(DORVANE_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(DORVANE_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

# Bullet's CMake config gives variables, not targets.
add_library(dorvane_bullet INTERFACE)
target_include_directories(dorvane_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(dorvane_bullet INTERFACE ${BULLET_LIBRARIES})

# Recast/Detour ship plain libraries and headers.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOUR_CROWD_LIB DetourCrowd REQUIRED)
add_library(dorvane_recast INTERFACE)
target_include_directories(dorvane_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(dorvane_recast INTERFACE ${DETOUR_CROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB})

# stb is header-only; Dear ImGui is sources plus headers.
find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)
add_library(dorvane_stb INTERFACE)
target_include_directories(dorvane_stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})
