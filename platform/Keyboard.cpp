#include "Keyboard.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QWindow>
#include <dlfcn.h>

namespace {

// X11 keysyms of the four punctuation keys (their Latin-1 codes).
constexpr quint32 XK_plus = 0x2b;
constexpr quint32 XK_comma = 0x2c;
constexpr quint32 XK_minus = 0x2d;
constexpr quint32 XK_period = 0x2e;

// X key codes 10 to 19 are the digit row 1 to 9, 0 on every layout.
constexpr quint32 kDigitRowFirst = 10;
constexpr quint32 kDigitRowLast = 19;

int PunctuationCode(quint32 keysym) {
  switch (keysym) {
  case XK_plus:
    return VK_OEM_PLUS;
  case XK_comma:
    return VK_OEM_COMMA;
  case XK_minus:
    return VK_OEM_MINUS;
  case XK_period:
    return VK_OEM_PERIOD;
  default:
    return 0;
  }
}

int KeypadCode(int key) {
  if (key >= Qt::Key_0 && key <= Qt::Key_9)
    return VK_NUMPAD0 + (key - Qt::Key_0);
  switch (key) {
  case Qt::Key_Asterisk:
    return VK_MULTIPLY;
  case Qt::Key_Plus:
    return VK_ADD;
  case Qt::Key_Minus:
    return VK_SUBTRACT;
  case Qt::Key_Period:
  case Qt::Key_Comma:
    return VK_DECIMAL;
  case Qt::Key_Slash:
    return VK_DIVIDE;
  case Qt::Key_Enter:
  case Qt::Key_Return:
    return VK_RETURN;
  case Qt::Key_Clear:
    return VK_CLEAR;
  default:
    return 0; // the navigation keys of the pad are the named keys below
  }
}

int NamedKeyCode(int key) {
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
    return VK_F1 + (key - Qt::Key_F1);
  switch (key) {
  case Qt::Key_Backspace:
    return VK_BACK;
  case Qt::Key_Tab:
  case Qt::Key_Backtab:
    return VK_TAB;
  case Qt::Key_Return:
  case Qt::Key_Enter:
    return VK_RETURN;
  case Qt::Key_Shift:
    return VK_SHIFT;
  case Qt::Key_Control:
    return VK_CONTROL;
  case Qt::Key_Alt:
    return VK_MENU;
  case Qt::Key_Escape:
    return VK_ESCAPE;
  case Qt::Key_Space:
    return VK_SPACE;
  case Qt::Key_PageUp:
    return VK_PRIOR;
  case Qt::Key_PageDown:
    return VK_NEXT;
  case Qt::Key_End:
    return VK_END;
  case Qt::Key_Home:
    return VK_HOME;
  case Qt::Key_Left:
    return VK_LEFT;
  case Qt::Key_Up:
    return VK_UP;
  case Qt::Key_Right:
    return VK_RIGHT;
  case Qt::Key_Down:
    return VK_DOWN;
  case Qt::Key_Insert:
    return VK_INSERT;
  case Qt::Key_Delete:
    return VK_DELETE;
  case Qt::Key_Clear:
    return VK_CLEAR;
  default:
    return 0;
  }
}

// Xlib is already loaded by Qt's X11 platform plugin; it is looked up, not
// linked, so the program needs no X11 library of its own elsewhere.
using XkbKeycodeToKeysymFn = unsigned long (*)(void *display, unsigned char keycode, int group, int level);

XkbKeycodeToKeysymFn KeycodeToKeysym() {
  static XkbKeycodeToKeysymFn fn = [] {
    void *lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    return lib ? reinterpret_cast<XkbKeycodeToKeysymFn>(dlsym(lib, "XkbKeycodeToKeysym")) : nullptr;
  }();
  return fn;
}

// Message boxes and the file dialogs run a modal loop of their own, which
// the application's message hook never sees: a key typed to close the error
// box must not reach the calculator as well.
bool OwnModalLoop(QObject *watched) {
  auto *window = qobject_cast<QWindow *>(watched);
  if (!window)
    return false;
  for (QWidget *widget : QApplication::topLevelWidgets())
    if (widget->windowHandle() == window)
      return qobject_cast<QMessageBox *>(widget) || qobject_cast<QFileDialog *>(widget);
  return false;
}

class TKeyFilter : public QObject {
public:
  explicit TKeyFilter(QObject *parent) : QObject(parent) {}
  TMessageEvent Handler;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    // A key press reaches the window first and then each widget it is sent
    // on to; only the window's delivery is counted.
    if (event->type() == QEvent::KeyPress && watched->isWindowType() && Handler && !OwnModalLoop(watched)) {
      TMsg msg = KeyDownMessage(watched, *static_cast<QKeyEvent *>(event));
      bool handled = false;
      const TMessageEvent handler = Handler; // the handler may replace itself
      handler(msg, handled);
    }
    return false;
  }
};

QPointer<TKeyFilter> &Filter() {
  static QPointer<TKeyFilter> filter;
  return filter;
}

} // namespace

TKeyLevels SystemKeyLevels(quint32 keycode, int group) {
  TKeyLevels levels;
  auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->display() || keycode > 255)
    return levels;
  const XkbKeycodeToKeysymFn fn = KeycodeToKeysym();
  if (!fn)
    return levels;
  levels.Normal = static_cast<quint32>(fn(x11->display(), static_cast<unsigned char>(keycode), group, 0));
  levels.Shifted = static_cast<quint32>(fn(x11->display(), static_cast<unsigned char>(keycode), group, 1));
  return levels;
}

int VirtualKeyCode(const QKeyEvent &event, const TKeyLevelsLookup &levels) {
  const int key = event.key();
  if (event.modifiers() & Qt::KeypadModifier) {
    if (const int code = KeypadCode(key))
      return code;
    return NamedKeyCode(key);
  }
  const quint32 scan = event.nativeScanCode();
  if (scan >= kDigitRowFirst && scan <= kDigitRowLast)
    return scan == kDigitRowLast ? '0' : '1' + static_cast<int>(scan - kDigitRowFirst);
  if (const int code = NamedKeyCode(key))
    return code;
  if (scan != 0 && levels) {
    const TKeyLevels l = levels(scan);
    if (l.Normal != 0 || l.Shifted != 0) {
      if (const int code = PunctuationCode(l.Normal))
        return code;
      return PunctuationCode(l.Shifted);
    }
  }
  // No scan code or no keyboard map: the key as Qt names it.
  if (scan == 0 && key >= Qt::Key_0 && key <= Qt::Key_9)
    return '0' + (key - Qt::Key_0);
  switch (key) {
  case Qt::Key_Plus:
    return VK_OEM_PLUS;
  case Qt::Key_Comma:
    return VK_OEM_COMMA;
  case Qt::Key_Minus:
    return VK_OEM_MINUS;
  case Qt::Key_Period:
    return VK_OEM_PERIOD;
  default:
    return 0;
  }
}

int VirtualKeyCode(const QKeyEvent &event) {
  // On X11 the layout group sits in bits 13 and 14 of the event's state.
  const int group = static_cast<int>((event.nativeModifiers() >> 13) & 3);
  return VirtualKeyCode(event, [group](quint32 keycode) { return SystemKeyLevels(keycode, group); });
}

TMsg KeyDownMessage(QObject *receiver, const QKeyEvent &event) {
  TMsg msg;
  msg.hwnd = receiver;
  const bool alt = (event.modifiers() & Qt::AltModifier) || event.key() == Qt::Key_Alt;
  msg.message = (alt || event.key() == Qt::Key_F10) ? WM_SYSKEYDOWN : WM_KEYDOWN;
  msg.wParam = static_cast<quintptr>(VirtualKeyCode(event));
  msg.lParam = event.isAutoRepeat() ? qintptr(1) << 30 : 0;
  return msg;
}

void SetApplicationOnMessage(TMessageEvent handler) {
  QPointer<TKeyFilter> &filter = Filter();
  if (!handler) {
    if (filter) {
      QCoreApplication::instance()->removeEventFilter(filter);
      delete filter.data();
    }
    return;
  }
  if (!filter) {
    filter = new TKeyFilter(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
  }
  filter->Handler = std::move(handler);
}
