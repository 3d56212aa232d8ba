/* Opens one dialog template of the linked resources with DialogBoxParamW and,
 * once it is up, writes what the dialog manager made of it as JSON. */
#include <shellapi.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

static int dialog_number;
static const WCHAR *json_path;
static UINT delay_ms = 800, life_ms = 3000;
static FILE *out;

enum { TIMER_REPORT = 1, TIMER_END = 2 };

static void put_text(const WCHAR *s, int n) {
  fputc('"', out);
  for (int i = 0; i < n; i++) {
    WCHAR c = s[i];
    char utf8[8];
    if (c == '"') {
      fputs("\\\"", out);
    } else if (c == '\\') {
      fputs("\\\\", out);
    } else if (c == '\n') {
      fputs("\\n", out);
    } else if (c == '\r') {
      fputs("\\r", out);
    } else if (c == '\t') {
      fputs("\\t", out);
    } else if (c < 0x20 || (c >= 0xD800 && c < 0xE000) || c >= 0xFFFE) {
      fprintf(out, "\\u%04x", c);
    } else {
      fwrite(utf8, 1, WideCharToMultiByte(CP_UTF8, 0, &c, 1, utf8, sizeof utf8, NULL, NULL), out);
    }
  }
  fputc('"', out);
}
static void put_z(const WCHAR *s) { put_text(s, (int)wcslen(s)); }

/* --- the template, read back from the resources ------------------------------ */
typedef struct {
  short x, y, cx, cy;
  DWORD id, style, exstyle;
} TemplateItem;
typedef struct {
  int extended, count;
  DWORD style, exstyle;
  short x, y, cx, cy;
  WORD point, weight;
  BYTE italic, charset;
  const WCHAR *face;
  TemplateItem items[256];
} Template;

static const WORD *skip_sz_or_ord(const WORD *p) {
  if (*p == 0xFFFF) {
    return p + 2;
  }
  while (*p) {
    p++;
  }
  return p + 1;
}

static int read_template(Template *t) {
  HRSRC r = FindResourceW(NULL, MAKEINTRESOURCEW(dialog_number), (LPCWSTR)RT_DIALOG);
  if (!r) {
    return 0;
  }
  const BYTE *base = LockResource(LoadResource(NULL, r));
  const WORD *p = (const WORD *)base;
  memset(t, 0, sizeof *t);
  t->extended = p[0] == 1 && p[1] == 0xFFFF;
  if (t->extended) {
    const struct {
      WORD ver, sig;
      DWORD help, exstyle, style;
      WORD count;
      short x, y, cx, cy;
    } __attribute__((packed)) *h = (const void *)p;
    t->style = h->style;
    t->exstyle = h->exstyle;
    t->count = h->count;
    t->x = h->x;
    t->y = h->y;
    t->cx = h->cx;
    t->cy = h->cy;
    p = (const WORD *)(h + 1);
  } else {
    const DLGTEMPLATE *h = (const void *)p;
    t->style = h->style;
    t->exstyle = h->dwExtendedStyle;
    t->count = h->cdit;
    t->x = h->x;
    t->y = h->y;
    t->cx = h->cx;
    t->cy = h->cy;
    p = (const WORD *)((const BYTE *)p + 18);
  }
  p = skip_sz_or_ord(p); /* menu */
  p = skip_sz_or_ord(p); /* class */
  p = skip_sz_or_ord(p); /* title */
  if (t->style & DS_SETFONT) {
    t->point = *p++;
    if (t->extended) {
      t->weight = *p++;
      t->italic = *(const BYTE *)p;
      t->charset = ((const BYTE *)p)[1];
      p++;
    }
    t->face = (const WCHAR *)p;
    p = skip_sz_or_ord(p);
  }
  if (t->count > 256) {
    t->count = 256;
  }
  for (int i = 0; i < t->count; i++) {
    p = (const WORD *)(base + (((const BYTE *)p - base + 3) & ~3));
    TemplateItem *it = &t->items[i];
    if (t->extended) {
      const struct {
        DWORD help, exstyle, style;
        short x, y, cx, cy;
        DWORD id;
      } __attribute__((packed)) *h = (const void *)p;
      it->exstyle = h->exstyle;
      it->style = h->style;
      it->id = h->id;
      it->x = h->x;
      it->y = h->y;
      it->cx = h->cx;
      it->cy = h->cy;
      p = (const WORD *)(h + 1);
    } else {
      const DLGITEMTEMPLATE *h = (const void *)p;
      it->exstyle = h->dwExtendedStyle;
      it->style = h->style;
      it->id = (DWORD)(short)h->id;
      it->x = h->x;
      it->y = h->y;
      it->cx = h->cx;
      it->cy = h->cy;
      p = (const WORD *)((const BYTE *)p + 18);
    }
    p = skip_sz_or_ord(p);                          /* class */
    p = skip_sz_or_ord(p);                          /* title */
    p = (const WORD *)((const BYTE *)(p + 1) + *p); /* creation data */
  }
  return 1;
}

/* --- the report ------------------------------------------------------------ */
typedef struct {
  HWND dialog;
  Template *t;
  int index;
} Walk;

static BOOL CALLBACK put_control(HWND w, LPARAM lp) {
  Walk *walk = (Walk *)lp;
  WCHAR cls[256], text[4096];
  RECT r, c;
  GetClassNameW(w, cls, 256);
  int n = GetWindowTextW(w, text, 4096);
  GetWindowRect(w, &r);
  MapWindowPoints(NULL, walk->dialog, (POINT *)&r, 2);
  GetClientRect(w, &c);
  fprintf(out, "%s\n    {\"index\": %d, \"id\": %d, \"class\": ", walk->index ? "," : "",
          walk->index, GetDlgCtrlID(w));
  put_z(cls);
  fputs(", \"text\": ", out);
  put_text(text, n);
  fprintf(out, ", \"style\": \"0x%08lX\", \"exstyle\": \"0x%08lX\", \"visible\": %s",
          (unsigned long)GetWindowLongW(w, GWL_STYLE),
          (unsigned long)GetWindowLongW(w, GWL_EXSTYLE), IsWindowVisible(w) ? "true" : "false");
  fprintf(out,
          ",\n     \"rect\": {\"left\": %ld, \"top\": %ld, \"right\": %ld, \"bottom\": %ld, "
          "\"width\": %ld, \"height\": %ld}",
          r.left, r.top, r.right, r.bottom, r.right - r.left, r.bottom - r.top);
  fprintf(out, ", \"client_size\": [%ld, %ld]", c.right, c.bottom);
  if (GetParent(w) != walk->dialog) {
    fprintf(out, ", \"nested\": true");
  }
  if (walk->t && walk->index < walk->t->count && GetParent(w) == walk->dialog) {
    TemplateItem *it = &walk->t->items[walk->index];
    /* x, y, cx and cy converted one by one, as the dialog manager sizes its controls */
    RECT m = {it->x, it->y, it->cx, it->cy};
    MapDialogRect(walk->dialog, &m);
    fprintf(out,
            ",\n     \"template\": {\"id\": %d, \"dlu\": [%d, %d, %d, %d], \"mapped\": [%ld, %ld, "
            "%ld, %ld]}",
            (int)it->id, it->x, it->y, it->cx, it->cy, m.left, m.top, m.right, m.bottom);
  }
  fputs("}", out);
  walk->index++;
  return TRUE;
}

static void put_font(HWND dialog) {
  HFONT font = (HFONT)SendMessageW(dialog, WM_GETFONT, 0, 0);
  HDC dc = GetDC(dialog);
  HGDIOBJ old = SelectObject(dc, font ? (HGDIOBJ)font : GetStockObject(SYSTEM_FONT));
  LOGFONTW lf = {0};
  TEXTMETRICW tm;
  WCHAR face[LF_FACESIZE];
  SIZE alphabet;
  GetObjectW(font, sizeof lf, &lf);
  GetTextFaceW(dc, LF_FACESIZE, face);
  GetTextMetricsW(dc, &tm);
  GetTextExtentPoint32W(dc, L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &alphabet);
  fprintf(out,
          "  \"font\": {\"from_wm_getfont\": %s, \"lfHeight\": %ld, \"lfWeight\": %ld, "
          "\"lfCharSet\": %d, \"lfFaceName\": ",
          font ? "true" : "false", lf.lfHeight, lf.lfWeight, lf.lfCharSet);
  put_z(lf.lfFaceName);
  fputs(", \"GetTextFace\": ", out);
  put_z(face);
  UINT size = GetOutlineTextMetricsW(dc, 0, NULL);
  if (size) {
    OUTLINETEXTMETRICW *otm = malloc(size);
    GetOutlineTextMetricsW(dc, size, otm);
    fputs(", \"otm_family\": ", out);
    put_z((const WCHAR *)((BYTE *)otm + (UINT_PTR)otm->otmpFamilyName));
    fputs(", \"otm_full_name\": ", out);
    put_z((const WCHAR *)((BYTE *)otm + (UINT_PTR)otm->otmpFullName));
    fprintf(out, ", \"otm_em_square\": %u", otm->otmEMSquare);
    free(otm);
  }
  DWORD file_size = GetFontData(dc, 0, 0, NULL, 0);
  fprintf(out, ", \"font_file_bytes\": %ld", file_size == GDI_ERROR ? -1L : (long)file_size);
  fprintf(out,
          ",\n    \"tmHeight\": %ld, \"tmAscent\": %ld, \"tmDescent\": %ld, \"tmInternalLeading\": "
          "%ld, \"tmExternalLeading\": %ld,"
          " \"tmAveCharWidth\": %ld, \"tmMaxCharWidth\": %ld, \"tmWeight\": %ld, \"tmCharSet\": %d,"
          " \"alphabet_extent\": [%ld, %ld]},\n",
          tm.tmHeight, tm.tmAscent, tm.tmDescent, tm.tmInternalLeading, tm.tmExternalLeading,
          tm.tmAveCharWidth, tm.tmMaxCharWidth, tm.tmWeight, tm.tmCharSet, alphabet.cx,
          alphabet.cy);
  SelectObject(dc, old);
  ReleaseDC(dialog, dc);
}

static void write_report(HWND dialog) {
  static Template t;
  int have_template = read_template(&t);
  WCHAR tmp[MAX_PATH * 2], caption[512];
  wcscpy(tmp, json_path);
  wcscat(tmp, L".part");
  out = _wfopen(tmp, L"wb");
  if (!out) {
    return;
  }
  RECT w, c, units = {0, 0, 4, 8};
  POINT origin = {0, 0};
  GetWindowRect(dialog, &w);
  GetClientRect(dialog, &c);
  ClientToScreen(dialog, &origin);
  MapDialogRect(dialog, &units);
  LONG base = GetDialogBaseUnits();
  HDC screen = GetDC(NULL);
  int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(NULL, screen);
  int n = GetWindowTextW(dialog, caption, 512);
  fprintf(out, "{\n  \"dialog\": %d,\n  \"client_size\": [%ld, %ld],\n", dialog_number, c.right,
          c.bottom);
  fprintf(
      out,
      "  \"base_units\": {\"GetDialogBaseUnits\": [%d, %d], \"MapDialogRect_4x8\": [%ld, %ld]},\n",
      LOWORD(base), HIWORD(base), units.right, units.bottom);
  fprintf(
      out,
      "  \"window_rect_screen\": {\"left\": %ld, \"top\": %ld, \"right\": %ld, \"bottom\": %ld},\n",
      w.left, w.top, w.right, w.bottom);
  fprintf(out, "  \"client_origin_screen\": [%ld, %ld],\n", origin.x, origin.y);
  fprintf(out, "  \"style\": \"0x%08lX\", \"exstyle\": \"0x%08lX\", \"visible\": %s, \"caption\": ",
          (unsigned long)GetWindowLongW(dialog, GWL_STYLE),
          (unsigned long)GetWindowLongW(dialog, GWL_EXSTYLE),
          IsWindowVisible(dialog) ? "true" : "false");
  put_text(caption, n);
  HWND focus = GetFocus();
  fprintf(out, ",\n  \"active\": %s, \"foreground\": %s, \"focus_id\": ",
          GetActiveWindow() == dialog ? "true" : "false",
          GetForegroundWindow() == dialog ? "true" : "false");
  if (focus && GetParent(focus) == dialog) {
    fprintf(out, "%d", GetDlgCtrlID(focus));
  } else {
    fputs(focus == dialog ? "\"dialog\"" : "null", out);
  }
  fprintf(out, ",\n  \"screen\": [%d, %d], \"dpi\": %d,\n", GetSystemMetrics(SM_CXSCREEN),
          GetSystemMetrics(SM_CYSCREEN), dpi);
  fprintf(out,
          "  \"metrics\": {\"SM_CYCAPTION\": %d, \"SM_CXBORDER\": %d, \"SM_CXEDGE\": %d, "
          "\"SM_CXFIXEDFRAME\": %d,"
          " \"SM_CYFIXEDFRAME\": %d, \"SM_CXICON\": %d, \"SM_CXSMICON\": %d},\n",
          GetSystemMetrics(SM_CYCAPTION), GetSystemMetrics(SM_CXBORDER),
          GetSystemMetrics(SM_CXEDGE), GetSystemMetrics(SM_CXFIXEDFRAME),
          GetSystemMetrics(SM_CYFIXEDFRAME), GetSystemMetrics(SM_CXICON),
          GetSystemMetrics(SM_CXSMICON));
  put_font(dialog);
  if (have_template) {
    RECT m = {0, 0, t.cx, t.cy};
    MapDialogRect(dialog, &m);
    fprintf(out,
            "  \"template\": {\"extended\": %s, \"style\": \"0x%08lX\", \"exstyle\": \"0x%08lX\", "
            "\"dlu\": [%d, %d, %d, %d],"
            " \"mapped_size\": [%ld, %ld], \"items\": %d, \"font\": {\"point\": %d, \"weight\": "
            "%d, \"italic\": %d, \"charset\": %d, \"face\": ",
            t.extended ? "true" : "false", (unsigned long)t.style, (unsigned long)t.exstyle, t.x,
            t.y, t.cx, t.cy, m.right, m.bottom, t.count, t.point, t.weight, t.italic, t.charset);
    put_z(t.face ? t.face : L"");
    fputs("}},\n", out);
  }
  fputs("  \"controls\": [", out);
  Walk walk = {dialog, have_template ? &t : NULL, 0};
  EnumChildWindows(dialog, put_control, (LPARAM)&walk);
  fputs("\n  ]\n}\n", out);
  fclose(out);
  MoveFileExW(tmp, json_path, MOVEFILE_REPLACE_EXISTING);
}

/* Returns FALSE for every message but WM_INITDIALOG and WM_CLOSE, as a plain
 * dialog procedure does; the timers only watch. */
static INT_PTR CALLBACK dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  (void)lparam;
  switch (message) {
  case WM_INITDIALOG:
    SetTimer(dialog, TIMER_REPORT, delay_ms, NULL);
    return TRUE;
  case WM_TIMER:
    KillTimer(dialog, wparam);
    if (wparam == TIMER_REPORT) {
      /* Wine can make the dialog active and foreground without repainting its
       * caption as active (no focus event from X); redraw it as it stands. */
      if (GetForegroundWindow() == dialog) {
        SendMessageW(dialog, WM_NCACTIVATE, TRUE, 0);
      }
      write_report(dialog);
      SetTimer(dialog, TIMER_END, life_ms, NULL);
    } else if (wparam == TIMER_END) {
      PostMessageW(dialog, WM_CLOSE, 0, 0);
    }
    return FALSE;
  case WM_CLOSE:
    EndDialog(dialog, 0);
    return TRUE;
  }
  return FALSE;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show) {
  (void)previous;
  (void)command_line;
  (void)show;
  int argc;
  WCHAR **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argc < 3) {
    return 2;
  }
  dialog_number = _wtoi(argv[1]);
  json_path = argv[2];
  if (argc > 3) {
    delay_ms = _wtoi(argv[3]);
  }
  if (argc > 4) {
    life_ms = _wtoi(argv[4]);
  }
  INT_PTR r = DialogBoxParamW(instance, MAKEINTRESOURCEW(dialog_number), NULL, dialog_proc, 0);
  return r == -1 ? 3 : 0;
}
