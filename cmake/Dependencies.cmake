# The third-party libraries, cross-built by scripts/bootstrap.sh into the prefix named by the
# toolchain file. Each becomes an imported target named deps::<name>.

# MinGW's libz.dll.a sits beside libz.a and would win: ask for the archive by name.
find_library(ZLIB_LIBRARY NAMES libz.a REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(TIFF REQUIRED)
find_package(CURL REQUIRED CONFIG)
find_package(OpenJPEG REQUIRED CONFIG)
set(Boost_USE_STATIC_LIBS ON)
find_package(Boost 1.81 REQUIRED CONFIG COMPONENTS thread chrono date_time system)
find_library(MINIZIP_LIBRARY NAMES libminizip.a REQUIRED)
find_library(MNG_LIBRARY NAMES libmng.a REQUIRED)
find_package(benchmark CONFIG)

add_library(deps::zlib INTERFACE IMPORTED)
target_link_libraries(deps::zlib INTERFACE ZLIB::ZLIB)

add_library(deps::png INTERFACE IMPORTED)
target_link_libraries(deps::png INTERFACE PNG::PNG ZLIB::ZLIB)

add_library(deps::jpeg INTERFACE IMPORTED)
target_link_libraries(deps::jpeg INTERFACE JPEG::JPEG)

# libtiff's target does not carry its jpeg and zlib dependencies.
add_library(deps::tiff INTERFACE IMPORTED)
target_link_libraries(deps::tiff INTERFACE TIFF::TIFF JPEG::JPEG ZLIB::ZLIB)

add_library(deps::openjpeg INTERFACE IMPORTED)
target_include_directories(deps::openjpeg INTERFACE ${OPENJPEG_INCLUDE_DIRS})
target_compile_definitions(deps::openjpeg INTERFACE OPJ_STATIC)
target_link_libraries(deps::openjpeg INTERFACE ${OPENJPEG_LIBRARIES})

add_library(deps::mng INTERFACE IMPORTED)
target_link_libraries(deps::mng INTERFACE ${MNG_LIBRARY} JPEG::JPEG ZLIB::ZLIB)

add_library(deps::minizip INTERFACE IMPORTED)
target_link_libraries(deps::minizip INTERFACE ${MINIZIP_LIBRARY} ZLIB::ZLIB)

add_library(deps::curl INTERFACE IMPORTED)
target_link_libraries(deps::curl INTERFACE CURL::libcurl)

add_library(deps::boost INTERFACE IMPORTED)
target_link_libraries(deps::boost INTERFACE Boost::thread Boost::chrono Boost::date_time
                                            Boost::system)
