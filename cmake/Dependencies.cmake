# Every outside library, found once; kovra_deps carries them to all targets.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(LibXml2 REQUIRED)
find_package(nlohmann_json REQUIRED)

pkg_check_modules(KOVRA_PKG REQUIRED IMPORTED_TARGET
  cairo pixman-1 pangocairo fontconfig minizip mxml libplist-2.0 libturbojpeg egl glesv1_cm)

add_library(kovra_deps INTERFACE)
target_link_libraries(kovra_deps INTERFACE
  PkgConfig::KOVRA_PKG ZLIB::ZLIB OpenSSL::Crypto LibXml2::LibXml2
  nlohmann_json::nlohmann_json Threads::Threads ${CMAKE_DL_LIBS})
# libcurl is loaded at run time (kit/net/curl_library.h): its headers only, and the library for
# the benchmarks that measure it alone.
target_include_directories(kovra_deps INTERFACE ${CURL_INCLUDE_DIRS})

# The desktop window, its sound, its notifications and its hand-offs: only kit/ sees their
# headers.
pkg_check_modules(KOVRA_DESKTOP REQUIRED sdl2 libnotify gio-2.0 gtk+-3.0)
