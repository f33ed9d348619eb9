#pragma once
// Key-down events as Windows virtual-key codes, and the application-wide key
// filter that hands every key-down once to one message handler.

#include <QObject>
#include <QtGlobal>
#include <functional>

class QKeyEvent;

// The virtual-key codes of the keys the programs read.
enum : int {
  VK_BACK = 8,
  VK_TAB = 9,
  VK_CLEAR = 12,
  VK_RETURN = 13,
  VK_SHIFT = 16,
  VK_CONTROL = 17,
  VK_MENU = 18,
  VK_ESCAPE = 27,
  VK_SPACE = 32,
  VK_PRIOR = 33,
  VK_NEXT = 34,
  VK_END = 35,
  VK_HOME = 36,
  VK_LEFT = 37,
  VK_UP = 38,
  VK_RIGHT = 39,
  VK_DOWN = 40,
  VK_INSERT = 45,
  VK_DELETE = 46,
  VK_NUMPAD0 = 96,
  VK_NUMPAD9 = 105,
  VK_MULTIPLY = 106,
  VK_ADD = 107,
  VK_SEPARATOR = 108,
  VK_SUBTRACT = 109,
  VK_DECIMAL = 110,
  VK_DIVIDE = 111,
  VK_F1 = 112,
  VK_F2 = 113,
  VK_F3 = 114,
  VK_F4 = 115,
  VK_F5 = 116,
  VK_F6 = 117,
  VK_F7 = 118,
  VK_F8 = 119,
  VK_F9 = 120,
  VK_F10 = 121,
  VK_F11 = 122,
  VK_F12 = 123,
  VK_OEM_PLUS = 187,
  VK_OEM_COMMA = 188,
  VK_OEM_MINUS = 189,
  VK_OEM_PERIOD = 190,
};

constexpr unsigned WM_KEYDOWN = 256;
constexpr unsigned WM_KEYUP = 257;
constexpr unsigned WM_SYSKEYDOWN = 260;

// One message as the message loop takes it: for a key-down, wParam holds the
// virtual-key code.
struct TMsg {
  QObject *hwnd = nullptr;
  unsigned message = 0;
  quintptr wParam = 0;
  qintptr lParam = 0;
};

// The key symbols (X11 keysyms) on the two shift levels of a key.
struct TKeyLevels {
  quint32 Normal = 0;
  quint32 Shifted = 0;
};
using TKeyLevelsLookup = std::function<TKeyLevels(quint32 keycode)>;

// The levels of a key code in the running X11 display's keyboard map, in the
// given layout group; zeros when there is no X11 display.
TKeyLevels SystemKeyLevels(quint32 keycode, int group);

// The virtual-key code of a key event, 0 for a key that has none. The code
// follows the key, not the character Shift makes of it. The plus, comma,
// minus and full-stop keys are found through levels (the key that carries
// that character on either level); where no scan code is known, key() and
// the keypad modifier decide.
int VirtualKeyCode(const QKeyEvent &event, const TKeyLevelsLookup &levels);
int VirtualKeyCode(const QKeyEvent &event);

// The message of a key press: WM_KEYDOWN, or WM_SYSKEYDOWN with Alt or F10.
TMsg KeyDownMessage(QObject *receiver, const QKeyEvent &event);

// The application's message event. Installs (or, with an empty handler,
// removes) one filter on the application that hands every key-down exactly
// once, repeats included, whichever widget has the focus, and never
// consumes it.
using TMessageEvent = std::function<void(TMsg &Msg, bool &Handled)>;
void SetApplicationOnMessage(TMessageEvent handler);
