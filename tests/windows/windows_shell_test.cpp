// Under Wine, in-process: what only the system's own controls, GDI and
// imaging component show of the shell, and what adsr555.exe's resources tell
// the system. This program carries the same resources as adsr555.exe, its
// manifest included, so its common controls are the program's.

#include "documents/figure.h"
#include "documents/result_tooltip.h"
#include "resources/resource_ids.h"
#include "shell/dialog_procedures.h"
#include "shell/figure_drawing.h"
#include "shell/program_state.h"
#include "shell/result_tooltips.h"
#include "shell/wide_text.h"
#include "windows/dpi_pictures.h"

#include <gtest/gtest.h>
#include <wincodec.h>

#include <cstring>
#include <cwctype>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The main dialog as the program makes it: from its template, by the A call.
class MainDialog : public ::testing::Test {
protected:
  void SetUp() override {
    dialog_ = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_MAIN), nullptr,
                                 main_dialog_proc, 0);
    ASSERT_NE(dialog_, nullptr);
  }
  void TearDown() override { DestroyWindow(dialog_); }

  // The tooltip window the dialog made for its fields.
  HWND tooltip() const {
    struct Search {
      HWND owner, found;
    } search{dialog_, nullptr};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
          auto *search = reinterpret_cast<Search *>(data);
          wchar_t name[64] = {};
          GetClassNameW(window, name, 64);
          if (lstrcmpiW(name, TOOLTIPS_CLASSW) != 0 ||
              GetWindow(window, GW_OWNER) != search->owner) {
            return TRUE;
          }
          search->found = window;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
  }

  // What the tooltip shows for a field: TTM_GETTEXTW asks the dialog, as
  // showing the tip does.
  std::wstring tip_text(int control) const {
    std::vector<wchar_t> text(4096, L'\0');
    TOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = dialog_;
    tool.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(dialog_, control));
    tool.lpszText = text.data();
    SendMessageW(tooltip(), TTM_GETTEXTW, text.size(), reinterpret_cast<LPARAM>(&tool));
    return text.data();
  }

  HWND dialog_ = nullptr;
};

TEST_F(MainDialog, AResultFieldsTooltipArrivesWholeFromTheAnsiDialog) {
  ASSERT_NE(tooltip(), nullptr);
  // The dialog is made by the A call: unanswered, the tooltip would ask with
  // TTN_GETDISPINFOA, which nobody answers, and show nothing.
  EXPECT_EQ(SendMessageW(dialog_, WM_NOTIFYFORMAT, WPARAM(tooltip()), NF_QUERY), NFR_UNICODE);
  SetDlgItemTextA(dialog_, IDC_R2, "1606");
  const std::wstring shown = tip_text(IDC_R2);
  EXPECT_EQ(shown, widen(result_tooltip(IDC_R2, "1606", program_session().ratings())));
  EXPECT_NE(shown.find(L"1,6 k\u03A9"), std::wstring::npos) << "the ohm sign, not a '?'";
  EXPECT_NE(shown.find(L"Clic droit"), std::wstring::npos);
}

TEST_F(MainDialog, AFieldWithoutAValueHasNoTooltip) {
  SetDlgItemTextA(dialog_, IDC_R2, "");
  EXPECT_EQ(tip_text(IDC_R2), L"");
}

// Without a caption, the main dialog still names itself and shows the chip
// in the taskbar and in Alt+Tab.
TEST_F(MainDialog, ShowsTheProgramsNameAndIconsToTheTaskbar) {
  wchar_t title[32] = {};
  GetWindowTextW(dialog_, title, 32);
  EXPECT_STREQ(title, L"adsr555");
  for (const WPARAM kind : {WPARAM(ICON_SMALL), WPARAM(ICON_BIG)}) {
    EXPECT_NE(SendMessageW(dialog_, WM_GETICON, kind, 0), 0) << kind;
  }
}

// The common controls of version 6, as the manifest asks: the library is the
// side-by-side assembly's, not the system folder's (Wine's reports version 5
// from either, so its DllGetVersion cannot tell).
TEST(Manifest, BringsTheCommonControlsOfVersionSix) {
  const HMODULE controls = GetModuleHandleW(L"comctl32.dll");
  ASSERT_NE(controls, nullptr);
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(controls, path, MAX_PATH);
  std::wstring loaded = path;
  for (wchar_t &c : loaded) {
    c = towlower(c);
  }
  EXPECT_NE(loaded.find(L"\\winsxs\\"), std::wstring::npos) << path;
  EXPECT_NE(loaded.find(L"microsoft.windows.common-controls_6595b64144ccf1df_6.0."),
            std::wstring::npos)
      << path;
}

// adsr555.exe beside this program, its resources read as data.
class ProgramResources : public ::testing::Test {
protected:
  void SetUp() override {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring program = path;
    program.replace(program.find_last_of(L"\\/") + 1, std::wstring::npos, L"adsr555.exe");
    module_ = LoadLibraryExW(program.c_str(), nullptr,
                             LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module_, nullptr) << "no adsr555.exe beside the tests";
  }
  void TearDown() override { FreeLibrary(module_); }

  std::string resource(int number, LPCWSTR type) const {
    const HRSRC found = FindResourceW(module_, MAKEINTRESOURCEW(number), type);
    if (!found) {
      return {};
    }
    const auto *bytes = static_cast<const char *>(LockResource(LoadResource(module_, found)));
    return std::string(bytes, SizeofResource(module_, found));
  }

  HMODULE module_ = nullptr;
};

TEST_F(ProgramResources, TheManifestAsksForControlsSixAndPerMonitorScaling) {
  const std::string manifest = resource(1, MAKEINTRESOURCEW(24)); // RT_MANIFEST
  ASSERT_FALSE(manifest.empty()) << "no manifest";
  for (const char *setting : {"name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
                              ">PerMonitorV2, PerMonitor</dpiAwareness>", ">true/pm</dpiAware>",
                              "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"}) {
    EXPECT_NE(manifest.find(setting), std::string::npos) << setting;
  }
  // The A calls speak Windows-1252: no UTF-8 code page.
  EXPECT_EQ(manifest.find("activeCodePage"), std::string::npos);
}

#pragma pack(push, 2)
struct IconGroupEntry { // an image of an icon group, as the resource holds it
  BYTE width, height, colours, reserved;
  WORD planes, bits;
  DWORD size;
  WORD id;
};
#pragma pack(pop)

TEST_F(ProgramResources, ExplorersIconHasA256PixelPng) {
  // Explorer shows the icon group of lowest number: 1.
  const std::string group = resource(1, MAKEINTRESOURCEW(14)); // RT_GROUP_ICON
  ASSERT_GE(group.size(), 6u);
  WORD count = 0;
  std::memcpy(&count, group.data() + 4, sizeof count);
  ASSERT_EQ(group.size(), 6 + count * sizeof(IconGroupEntry));
  bool large = false;
  for (WORD i = 0; i < count; ++i) {
    IconGroupEntry entry{};
    std::memcpy(&entry, group.data() + 6 + i * sizeof entry, sizeof entry);
    if (entry.width != 0 || entry.height != 0) { // 0 is 256
      continue;
    }
    const std::string image = resource(entry.id, MAKEINTRESOURCEW(3)); // RT_ICON
    EXPECT_EQ(image.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    large = true;
  }
  EXPECT_TRUE(large) << "no 256 px image";
}

// A PNG decoded by the imaging component: its size and its pixels (BGRA).
struct Decoded {
  UINT width = 0, height = 0;
  std::vector<BYTE> pixels;
};

Decoded decode_png(const std::vector<std::uint8_t> &png) {
  Decoded decoded;
  IWICImagingFactory *factory = nullptr;
  IWICStream *stream = nullptr;
  IWICBitmapDecoder *decoder = nullptr;
  IWICBitmapFrameDecode *frame = nullptr;
  IWICFormatConverter *converter = nullptr;
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  if (SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                 IID_PPV_ARGS(&factory))) &&
      SUCCEEDED(factory->CreateStream(&stream)) &&
      SUCCEEDED(stream->InitializeFromMemory(const_cast<BYTE *>(png.data()), DWORD(png.size()))) &&
      SUCCEEDED(factory->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnDemand,
                                                 &decoder)) &&
      SUCCEEDED(decoder->GetFrame(0, &frame)) &&
      SUCCEEDED(factory->CreateFormatConverter(&converter)) &&
      SUCCEEDED(converter->Initialize(frame, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone,
                                      nullptr, 0, WICBitmapPaletteTypeCustom)) &&
      SUCCEEDED(converter->GetSize(&decoded.width, &decoded.height))) {
    decoded.pixels.resize(std::size_t(decoded.width) * decoded.height * 4);
    if (FAILED(converter->CopyPixels(nullptr, decoded.width * 4, UINT(decoded.pixels.size()),
                                     decoded.pixels.data()))) {
      decoded.pixels.clear();
    }
  }
  for (IUnknown *held :
       std::initializer_list<IUnknown *>{converter, frame, decoder, stream, factory}) {
    if (held) {
      held->Release();
    }
  }
  return decoded;
}

TEST(FigurePng, IsDrawnInColourAtTheFiguresSize) {
  // White, a red line across at y = 10, a blue polyline, a black word.
  Figure figure{};
  figure.width = 160;
  figure.height = 90;
  figure.background = {255, 255, 255};
  figure.lines.push_back({{0, 10}, {160, 10}, {{255, 0, 0}, 2, false}});
  figure.polylines.push_back({{{10, 80}, {80, 30}, {150, 80}}, {{0, 0, 255}, 2, false}});
  figure.texts.push_back({{20, 60}, "Déclin", {0, 0, 0}, TextAnchor::start, 14, false});
  const Decoded png = decode_png(figure_png(figure));
  ASSERT_EQ(png.width, 160u);
  ASSERT_EQ(png.height, 90u);
  ASSERT_EQ(png.pixels.size(), 160u * 90 * 4);
  const auto at = [&png](int x, int y) {
    return &png.pixels[(std::size_t(y) * png.width + x) * 4];
  };
  const BYTE *corner = at(159, 89), *line = at(80, 10);
  EXPECT_EQ((std::vector<BYTE>{corner[2], corner[1], corner[0]}),
            (std::vector<BYTE>{255, 255, 255}));
  EXPECT_EQ((std::vector<BYTE>{line[2], line[1], line[0]}), (std::vector<BYTE>{255, 0, 0}));
  int blue = 0, dark = 0;
  for (int y = 0; y < 90; ++y) {
    for (int x = 0; x < 160; ++x) {
      const BYTE *p = at(x, y);
      blue += p[0] > 200 && p[1] < 80 && p[2] < 80;
      dark += p[0] < 80 && p[1] < 80 && p[2] < 80;
    }
  }
  EXPECT_GT(blue, 150) << "the polyline";
  EXPECT_GT(dark, 20) << "the text";
}

// A picture grown for a screen of 144 or 192 dpi: its size times the scale,
// its colours where they were.
TEST(ScaledPicture, GrowsWithTheScaleKeepingItsColours) {
  // 8 x 4: red on the left half, blue on the right.
  std::vector<std::uint32_t> pixels(8 * 4);
  for (int i = 0; i < 32; ++i) {
    pixels[std::size_t(i)] = i % 8 < 4 ? 0xFF0000u : 0x0000FFu;
  }
  const HBITMAP picture = CreateBitmap(8, 4, 1, 32, pixels.data());
  ASSERT_NE(picture, nullptr);
  for (const auto &[dpi, width, height] :
       {std::tuple{96u, 8, 4}, std::tuple{144u, 12, 6}, std::tuple{192u, 16, 8}}) {
    const HBITMAP scaled = scaled_picture(picture, dpi);
    ASSERT_NE(scaled, nullptr) << dpi;
    DIBSECTION section{};
    ASSERT_EQ(GetObjectW(scaled, sizeof section, &section), int(sizeof section));
    EXPECT_EQ(section.dsBm.bmWidth, width) << dpi;
    EXPECT_EQ(section.dsBm.bmHeight, height) << dpi;
    const auto *bits = static_cast<const std::uint32_t *>(section.dsBm.bmBits);
    EXPECT_EQ(bits[0] & 0xFFFFFF, 0xFF0000u) << dpi;
    EXPECT_EQ(bits[std::size_t(width * height - 1)] & 0xFFFFFF, 0x0000FFu) << dpi;
    DeleteObject(scaled);
  }
  EXPECT_EQ(scaled_picture(nullptr, 144), nullptr);
  DeleteObject(picture);
}

// The about dialog's icon at a screen's scale: loaded again from the icon
// file at the size the scale asks (its 48-pixel image at 144 dpi), where
// the dialog manager loads it at 32 pixels whatever the scale.
TEST(ScaledIcon, IsLoadedAgainAtTheScalesSize) {
  const HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_ABOUT));
  ASSERT_NE(icon, nullptr);
  for (const auto &[dpi, side] :
       {std::tuple{96u, 32}, std::tuple{144u, 48}, std::tuple{192u, 64}}) {
    const HICON scaled = scaled_icon(icon, dpi);
    ASSERT_NE(scaled, nullptr) << dpi;
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(scaled, &info)) << dpi;
    BITMAP size{};
    ASSERT_TRUE(GetObjectW(info.hbmColor, sizeof size, &size)) << dpi;
    EXPECT_EQ(size.bmWidth, side) << dpi;
    EXPECT_EQ(size.bmHeight, side) << dpi;
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(scaled);
  }
  EXPECT_EQ(scaled_icon(nullptr, 144), nullptr);
}

} // namespace
