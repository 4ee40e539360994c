# Every third-party library comes from a Debian package (scripts/install-deps).
set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBUV REQUIRED IMPORTED_TARGET libuv)
pkg_check_modules(CARES REQUIRED IMPORTED_TARGET libcares)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(SQLiteCpp REQUIRED)
pkg_check_modules(LIBNL REQUIRED IMPORTED_TARGET libnl-3.0 libnl-route-3.0)
# nl80211 (libnl-genl) is opened at run time; only its headers are needed here.
pkg_check_modules(LIBNL_GENL REQUIRED libnl-genl-3.0)
# FFmpeg's scaler converts the headless browser's BGRA frames into the host
# view's pixel format.
pkg_check_modules(SWSCALE REQUIRED IMPORTED_TARGET libswscale libavutil)
# The native stream player: FFmpeg's demuxers and decoders (libswresample only
# for its version text).
pkg_check_modules(FFMPEG_PLAYER REQUIRED IMPORTED_TARGET libavformat libavcodec libswresample)
