// libjpeg behind a small interface. libjpeg reports errors through a
// callback that must not return; ours throws, and the owners below destroy
// the library's objects as the exception passes, so nothing leaks and
// libjpeg never calls exit. No <windows.h> here: its `boolean` clashes with
// the one libjpeg was built with.
#include "platform/gdi/JpegCodec.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <jpeglib.h>

#include "platform/gdi/GraphicsErrors.h"

namespace plat::jpeg {
namespace {

[[noreturn]] void ThrowError(j_common_ptr cinfo) {
  char text[JMSG_LENGTH_MAX] = {};
  (*cinfo->err->format_message)(cinfo, text);
  throw EJPEG("JPEG error #" + std::to_string(cinfo->err->msg_code) + ": " + text);
}

// Warnings stay silent instead of going to stderr.
void IgnoreMessage(j_common_ptr) {}

void InstallErrors(jpeg_error_mgr& errors) {
  jpeg_std_error(&errors);
  errors.error_exit = ThrowError;
  errors.output_message = IgnoreMessage;
}

struct Decompressor {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  Decompressor() {
    InstallErrors(errors);
    info.err = &errors;
    jpeg_create_decompress(&info);
  }
  ~Decompressor() { jpeg_destroy_decompress(&info); }
  Decompressor(const Decompressor&) = delete;
  Decompressor& operator=(const Decompressor&) = delete;
};

struct Compressor {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  unsigned char* output = nullptr;  // grown by libjpeg with malloc
  unsigned long outputSize = 0;
  Compressor() {
    InstallErrors(errors);
    info.err = &errors;
    jpeg_create_compress(&info);
  }
  ~Compressor() {
    jpeg_destroy_compress(&info);
    std::free(output);
  }
  Compressor(const Compressor&) = delete;
  Compressor& operator=(const Compressor&) = delete;
};

}  // namespace

Image Decode(std::span<const uint8_t> data) {
  if (data.empty()) throw EJPEG("JPEG error #0: no data");
  Decompressor d;
  jpeg_mem_src(&d.info, data.data(), static_cast<unsigned long>(data.size()));
  jpeg_read_header(&d.info, TRUE);
  d.info.out_color_space = JCS_EXT_BGR;
  jpeg_start_decompress(&d.info);
  Image image;
  image.width = static_cast<int>(d.info.output_width);
  image.height = static_cast<int>(d.info.output_height);
  const size_t stride = static_cast<size_t>(image.width) * 3;
  image.bgr.resize(stride * static_cast<size_t>(image.height));
  while (d.info.output_scanline < d.info.output_height) {
    JSAMPROW row = image.bgr.data() + stride * d.info.output_scanline;
    jpeg_read_scanlines(&d.info, &row, 1);
  }
  jpeg_finish_decompress(&d.info);
  return image;
}

std::vector<uint8_t> Encode(int width, int height, const std::function<const uint8_t*(int row)>& row, int quality) {
  if (width <= 0 || height <= 0) throw EJPEG("JPEG error #0: no image to compress");
  Compressor c;
  jpeg_mem_dest(&c.info, &c.output, &c.outputSize);
  c.info.image_width = static_cast<JDIMENSION>(width);
  c.info.image_height = static_cast<JDIMENSION>(height);
  c.info.input_components = 3;
  c.info.in_color_space = JCS_EXT_BGR;
  jpeg_set_defaults(&c.info);
  jpeg_set_quality(&c.info, std::clamp(quality, 1, 100), TRUE);
  jpeg_start_compress(&c.info, TRUE);
  while (c.info.next_scanline < c.info.image_height) {
    // libjpeg only reads the row; its interface is not const-correct.
    JSAMPROW line = const_cast<uint8_t*>(row(static_cast<int>(c.info.next_scanline)));
    jpeg_write_scanlines(&c.info, &line, 1);
  }
  jpeg_finish_compress(&c.info);
  return {c.output, c.output + c.outputSize};
}

}  // namespace plat::jpeg
