// The one call of our own that Windows lacks in GDI: a bitmap's picture as
// the bytes of a PNG file, through the Windows Imaging Component.

#include "platform/bitmap_png.h"

#include <wincodec.h>

namespace {

// Releases a COM interface when it goes out of scope.
template <typename Interface> struct Held {
  Interface *pointer = nullptr;
  ~Held() {
    if (pointer) {
      pointer->Release();
    }
  }
  Interface **out() { return &pointer; }
  Interface *operator->() const { return pointer; }
};

} // namespace

std::vector<std::uint8_t> png_of_bitmap(HBITMAP bitmap) {
  if (!bitmap) {
    return {};
  }
  const HRESULT started = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  const bool started_here = SUCCEEDED(started);
  std::vector<std::uint8_t> png;
  {
    Held<IWICImagingFactory> factory;
    Held<IWICBitmap> source;
    Held<IWICFormatConverter> opaque;
    Held<IStream> stream;
    Held<IWICBitmapEncoder> encoder;
    Held<IWICBitmapFrameEncode> frame;
    Held<IPropertyBag2> options;
    HGLOBAL memory = nullptr;
    // The pictures are opaque: 24 bits a pixel, whatever the bitmap's own
    // format, converted as every version of the encoder takes it.
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    const bool encoded =
        SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_PPV_ARGS(factory.out()))) &&
        SUCCEEDED(factory->CreateBitmapFromHBITMAP(bitmap, nullptr, WICBitmapIgnoreAlpha,
                                                   source.out())) &&
        SUCCEEDED(CreateStreamOnHGlobal(nullptr, TRUE, stream.out())) &&
        SUCCEEDED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.out())) &&
        SUCCEEDED(encoder->Initialize(stream.pointer, WICBitmapEncoderNoCache)) &&
        SUCCEEDED(encoder->CreateNewFrame(frame.out(), options.out())) &&
        SUCCEEDED(frame->Initialize(options.pointer)) &&
        SUCCEEDED(frame->SetPixelFormat(&format)) && format == GUID_WICPixelFormat24bppBGR &&
        SUCCEEDED(factory->CreateFormatConverter(opaque.out())) &&
        SUCCEEDED(opaque->Initialize(source.pointer, format, WICBitmapDitherTypeNone, nullptr, 0,
                                     WICBitmapPaletteTypeCustom)) &&
        SUCCEEDED(frame->WriteSource(opaque.pointer, nullptr)) && SUCCEEDED(frame->Commit()) &&
        SUCCEEDED(encoder->Commit()) && SUCCEEDED(GetHGlobalFromStream(stream.pointer, &memory));
    STATSTG status{};
    if (encoded && SUCCEEDED(stream->Stat(&status, STATFLAG_NONAME))) {
      const auto *bytes = static_cast<const std::uint8_t *>(GlobalLock(memory));
      if (bytes) {
        png.assign(bytes, bytes + status.cbSize.QuadPart);
      }
      GlobalUnlock(memory);
    }
  }
  if (started_here) {
    CoUninitialize();
  }
  return png;
}
