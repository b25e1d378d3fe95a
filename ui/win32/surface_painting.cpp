/*
 * Paints a surface. renderSurface fills the background and draws the controls into any DC.
 * paintSurface does this for WM_PAINT through a memory bitmap of client size, then copies back
 * only the update rectangle.
 */
#include "ui/win32/surface_painting.h"

namespace ui::win32 {

void renderSurface(HDC dc, const RECT& client, const Surface& surface, FontSet& fonts) {
    const HBRUSH background = CreateSolidBrush(surface.background());
    FillRect(dc, &client, background);
    DeleteObject(background);
    surface.paint(dc, fonts);
}

void paintSurface(HWND hwnd, const Surface& surface, FontSet& fonts) {
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(hwnd, &paint);
    RECT client{};
    GetClientRect(hwnd, &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    // A window with no client area gets no bitmap, but EndPaint still runs and validates the
    // region.
    if (width > 0 && height > 0) {
        const HDC memory = CreateCompatibleDC(dc);
        const HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
        const HGDIOBJ previous = SelectObject(memory, bitmap);
        renderSurface(memory, client, surface, fonts);
        // The whole client is rendered, but only rcPaint is copied, at the same offsets in the
        // source and the destination.
        BitBlt(dc, paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right - paint.rcPaint.left,
               paint.rcPaint.bottom - paint.rcPaint.top, memory, paint.rcPaint.left,
               paint.rcPaint.top, SRCCOPY);
        SelectObject(memory, previous);
        DeleteObject(bitmap);
        DeleteDC(memory);
    }
    EndPaint(hwnd, &paint);
}

}  // namespace ui::win32
