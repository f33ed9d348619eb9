// The stored skins as the program ships them: complete, applied to every
// window at once, distinct, legible, and gone again with "Sin Skin...".
#include "Application.h"
#include "CalculatorFixture.h"
#include "DialogControls.h"
#include "FormatSettings.h"
#include "NumericEdit.h"
#include "SkinControls.h"
#include "SkinData.h"
#include "Sumelia_Unidad_Principal.h"
#include "UnidadInteresSimple.h"
#include "UnidadPropiedades.h"
#include "zov.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

namespace {

// The number of SelSkin entries the tests iterate over; entry 0 is the plain look.
const int Looks = 8; // "Sin Skin..." and the seven stored skins

QImage Render(QWidget *w) {
  // Pending events are handled first, so a style sheet or text that was just changed is laid out
  // and painted before the grab.
  QApplication::processEvents();
  // A focus frame, a text cursor or a selection is no part of a look.
  if (QWidget *focus = w->window()->focusWidget())
    focus->clearFocus();
  for (QLineEdit *edit : w->window()->findChildren<QLineEdit *>())
    edit->deselect();
  // Through the window, so that what shows behind a control is there too.
  QWidget *window = w->window();
  // The widget's rectangle is mapped into window coordinates. The RGB32 conversion makes the
  // pixels of two grabs comparable one by one.
  return window->grab(QRect(w->mapTo(window, QPoint(0, 0)), w->size()))
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

// Share of the pixels in which two renderings of one window differ.
double Difference(const QImage &a, const QImage &b) {
  // Renderings of different sizes count as entirely different.
  if (a.size() != b.size())
    return 1;
  qint64 differ = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      differ += a.pixel(x, y) != b.pixel(x, y);
  // For example, 1500 differing pixels in a 100 by 100 image give 0.15, the threshold the tests
  // use.
  return double(differ) / (double(a.width()) * a.height());
}

double Luminance(QRgb c) {
  // Relative luminance as the WCAG contrast ratio defines it: each sRGB channel is linearised,
  // then weighted. White gives 1 and black gives 0.
  auto channel = [](int v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double Contrast(QRgb a, QRgb b) {
  const double la = Luminance(a), lb = Luminance(b);
  // Ranges from 1 for equal luminances up to 21 for black against white, which is (1 + 0.05) / (0
  // + 0.05).
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QRgb MostFrequent(const QImage &image, const QRect &area, const std::function<bool(int, int)> &take) {
  // Counts only the pixels that take accepts; an empty area gives 0. Ties go to the smallest QRgb,
  // the first one the ordered map yields, because only a strictly larger count replaces best.
  std::map<QRgb, int> counts;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (take(x, y))
        ++counts[image.pixel(x, y)];
  QRgb best = 0;
  int most = -1;
  for (const auto &[color, n] : counts)
    if (n > most) {
      best = color;
      most = n;
    }
  return best;
}

// How well a text stands out: the widget is rendered with its text and with
// the text taken away; the pixels that differ are the text's, and their
// strongest contrast against the background around them is the measure.
double TextContrast(QWidget *w, const std::function<void(bool withText)> &setText) {
  // The text's own space stays, whatever the layout would make of it.
  const QSize minimum = w->minimumSize(), maximum = w->maximumSize();
  // A widget whose size follows its text could shrink when emptied, and the two renderings could
  // then not be compared. The old limits are put back afterwards.
  w->setFixedSize(w->size());
  setText(true);
  const QImage with = Render(w);
  setText(false);
  const QImage without = Render(w);
  // The text is restored before returning, so later checks see the widget as it was.
  setText(true);
  w->setMinimumSize(minimum);
  w->setMaximumSize(maximum);
  // Renderings of different sizes cannot be compared pixel by pixel; 0 then fails every threshold
  // the tests use.
  if (with.size() != without.size())
    return 0;
  QRect box;
  for (int y = 0; y < with.height(); ++y)
    for (int x = 0; x < with.width(); ++x)
      if (with.pixel(x, y) != without.pixel(x, y))
        box |= QRect(x, y, 1, 1);
  // No differing pixel means the text drew nothing visible; 0 makes the check fail.
  if (box.isEmpty())
    return 0;
  // The background is sought in the text's box widened by 3 pixels and clipped to the image, among
  // the pixels the text left unchanged.
  const QRect around = box.adjusted(-3, -3, 3, 3) & with.rect();
  const QRgb background =
      MostFrequent(with, around, [&](int x, int y) { return with.pixel(x, y) == without.pixel(x, y); });
  // The strongest pixel counts rather than an average, so anti-aliased edge pixels do not lower
  // the measure. Any visible text scores at least 1.
  double best = 1;
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x)
      if (with.pixel(x, y) != without.pixel(x, y))
        best = std::max(best, Contrast(with.pixel(x, y), background));
  return best;
}

// The pixels of a popup window as it is on screen.
QImage RenderPopup(QWidget *popup) {
  QApplication::processEvents();
  // A popup is its own window, so it is grabbed whole, not through a parent window as Render does.
  return popup->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

struct TRowLook {
  double Text = 0; // the text's strongest contrast against what is right behind it
  // The most frequent colour of the row rendered without its text.
  QRgb Background = 0;
};

// A row of a popup, rendered with its text and without: the pixels that
// differ are the text's, each measured against the same pixel without it.
TRowLook RowLook(const QImage &with, const QImage &without, const QRect &row) {
  TRowLook look;
  const QRect area = row & with.rect();
  // Taken from the rendering without text, so the text does not sway the row's colour. It is found
  // even when the two sizes differ.
  look.Background = MostFrequent(without, area, [](int, int) { return true; });
  if (with.size() != without.size())
    return look;
  look.Text = 1;
  bool any = false;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (with.pixel(x, y) != without.pixel(x, y)) {
        any = true;
        // Each text pixel is compared with the same pixel without the text, which also measures
        // rows whose background is not a single colour.
        look.Text = std::max(look.Text, Contrast(with.pixel(x, y), without.pixel(x, y)));
      }
  // A row whose text changed no pixel scores 0 and fails the check.
  if (!any)
    look.Text = 0;
  return look;
}

// A tab's caption against its own face, inside its padding.
double TabContrast(QTabBar *bar, int index) {
  const QImage image = Render(bar);
  // The inset of 6 on the left and right, 5 at the top and 4 at the bottom keeps the tab's border
  // out. The face is the most frequent colour left, and the caption's strongest pixel is measured
  // against it.
  const QRect inner = bar->tabRect(index).adjusted(6, 5, -6, -4) & image.rect();
  const QRgb face = MostFrequent(image, inner, [](int, int) { return true; });
  double best = 1;
  for (int y = inner.top(); y <= inner.bottom(); ++y)
    for (int x = inner.left(); x <= inner.right(); ++x)
      best = std::max(best, Contrast(image.pixel(x, y), face));
  return best;
}

class SkinsTest : public CalculatorFixture {
protected:
  void SetUp() override {
    CalculatorFixture::SetUp();
    // Starts in the plain look, so the plain renderings come first.
    WriteIni("[Skin]\nTipo=0\n");
    // A fatal failure inside WriteIni only returns from WriteIni; checking here stops SetUp as
    // well.
    ASSERT_FALSE(HasFatalFailure());
    RegistrarSkins();
    Main = std::make_unique<TSumeliaFormulario>();
    Dialog = std::make_unique<TPropiedades>();
    Propiedades = Dialog.get();
    // One tape line gives the tape a text for the contrast tests to measure.
    Main->Cuenta->SetItems({QString("12,5").rightJustified(22) + " +"});
    // Shown so that renderings of the main window have their real size and look.
    Main->show();
  }
  void TearDown() override {
    // The skin is cleared before the windows go, so the next test starts from the plain style
    // sheet.
    Main->SD->ClearSkin();
    Propiedades = nullptr;
    Dialog.reset();
    Main.reset();
    CalculatorFixture::TearDown();
  }
  void Look(int entry) {
    Dialog->SelSkin->SetItemIndex(entry);
    // The new style sheet is applied and painted before anything is rendered.
    QApplication::processEvents();
  }
  QString LookName(int entry) const { return Dialog->SelSkin->itemText(entry); }

  std::unique_ptr<TSumeliaFormulario> Main;
  std::unique_ptr<TPropiedades> Dialog;
};

TEST_F(SkinsTest, EverySkinIsCompleteAndAppliesWithoutComplaint) {
  const QStringList names = TSkinData::StoredSkinNames();
  ASSERT_EQ(names.size(), 7);
  // The handler must be a lambda without captures to convert to QtMessageHandler, so it can only
  // reach a static list. The list is cleared because a static outlives each run.
  static QStringList complaints;
  complaints.clear();
  const QtMessageHandler previous =
      qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        // Debug output and messages about propagateSizeHints are ignored; every other message
        // counts as a complaint.
        if (type != QtDebugMsg && !text.contains("propagateSizeHints"))
          complaints << text;
      });
  Dialog->show();
  for (int i = 0; i < names.size(); ++i) {
    const TSkinData::TStoredSkin skin = TSkinData::ReadStoredSkin(i);
    EXPECT_EQ(skin.Name, names[i]);
    // Every picture the style sheet names is there.
    const QRegularExpression url(R"(url\(([^)]*)\))");
    int pictures = 0;
    for (const QRegularExpressionMatch &m : url.globalMatch(skin.StyleSheet)) {
      EXPECT_TRUE(QFile::exists(m.captured(1)))
          << names[i].toStdString() << " " << m.captured(1).toStdString();
      ++pictures;
    }
    EXPECT_GT(pictures, 0);
    // Every control kind the windows use has rules of its own.
    for (const char *kind : {"QPushButton", "QToolButton", "QLineEdit", "QAbstractSpinBox", "QComboBox",
                             "QTabBar::tab", "QGroupBox", "QCheckBox::indicator", "QRadioButton::indicator",
                             "QListView", "QScrollBar", "QMenu", "QMessageBox", "QToolTip"})
      EXPECT_TRUE(skin.StyleSheet.contains(kind)) << names[i].toStdString() << " " << kind;
    // Applying each skin and rendering both windows makes Qt use the whole style sheet, so its
    // warnings arrive while the handler is installed.
    Main->SD->AssignStoredSkin(i);
    Render(Main.get());
    Render(Dialog.get());
  }
  Dialog->hide();
  // The previous handler is restored before the final check.
  qInstallMessageHandler(previous);
  EXPECT_TRUE(complaints.isEmpty()) << complaints.join("\n").toStdString();
}

TEST_F(SkinsTest, EachLookDrawsTheMainWindowItsOwnWayAndSinSkinRestoresIt) {
  QList<QImage> images;
  for (int entry = 0; entry < Looks; ++entry) {
    Look(entry);
    images << Render(Main.get());
  }
  // Every pair of the eight looks must differ in more than 15 % of the pixels.
  for (int a = 0; a < Looks; ++a)
    for (int b = a + 1; b < Looks; ++b)
      EXPECT_GT(Difference(images[a], images[b]), 0.15)
          << LookName(a).toStdString() << " / " << LookName(b).toStdString();
  // Going back to a look, first from the last skin to plain and then to entry 2, must reproduce
  // its first rendering pixel for pixel.
  Look(0);
  EXPECT_EQ(Render(Main.get()), images[0]);
  Look(2);
  EXPECT_EQ(Render(Main.get()), images[2]);
}

TEST_F(SkinsTest, AChangeReachesEveryOpenWindowAndWindowsShownLater) {
  TInteresSimple open;
  open.show();
  Dialog->show();
  QWidget *windows[] = {Main.get(), Dialog.get(), &open};
  QList<QImage> plain;
  for (QWidget *w : windows)
    plain << Render(w);

  // Two skins, entries 2 and 6, are each checked on the three windows already open.
  for (int entry : {2, 6}) {
    Look(entry);
    QList<QImage> skinned;
    for (int i = 0; i < 3; ++i) {
      skinned << Render(windows[i]);
      EXPECT_GT(Difference(skinned[i], plain[i]), 0.15) << LookName(entry).toStdString() << " window " << i;
    }
    // A window made and shown after the change looks like the open one.
    TInteresSimple later;
    later.show();
    EXPECT_EQ(Render(&later), skinned[2]) << LookName(entry).toStdString();
  }
  // Going back to the plain look must restore every window pixel for pixel.
  Look(0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Render(windows[i]), plain[i]) << "window " << i;
  }
  Dialog->hide();
}

TEST_F(SkinsTest, TextsStandOutInEveryLook) {
  Main->Opciones(Main->BotonTrigonometria);
  TPropiedades *d = Dialog.get();
  // "Fijo" and a checked header enable the format controls and the header edits, so their enabled
  // texts are measured first. The second pass below measures them disabled.
  d->Formato->SetItemIndex(1);
  d->IncluirCabecera->SetChecked(true);
  d->L1->setText("Cabecera");
  d->show();
  TInteresSimple interes;
  interes.show();
  QMessageBox box(QMessageBox::Critical, "Sumelia", "Floating point division by zero.", QMessageBox::Ok);
  box.show();
  QLabel *boxText = box.findChild<QLabel *>("qt_msgbox_label");
  ASSERT_NE(boxText, nullptr);
  // The IVA spin edit's text lives in its inner line edit.
  QLineEdit *ivaText = d->IVA->findChild<QLineEdit *>();

  struct Text {
    const char *what;
    QWidget *widget;
    std::function<void(bool)> set;
    QWidget *page = nullptr; // the dialog's page it stands on
  };
  // Each helper captures the present text and returns a switch between that text and an empty one,
  // the form TextContrast needs.
  auto button = [](QAbstractButton *b) {
    const QString text = b->text();
    return [b, text](bool with) { b->setText(with ? text : QString()); };
  };
  auto label = [](QLabel *l) {
    const QString text = l->text();
    return [l, text](bool with) { l->setText(with ? text : QString()); };
  };
  auto group = [](QGroupBox *g) {
    const QString text = g->title();
    return [g, text](bool with) { g->setTitle(with ? text : QString()); };
  };
  auto line = [](QLineEdit *e) {
    const QString text = e->text();
    return [e, text](bool with) { e->setText(with ? text : QString()); };
  };
  const Text texts[] = {
      {"keypad key", Main->Numero7, button(Main->Numero7)},
      {"command key", Main->BotonTrigonometria, button(Main->BotonTrigonometria)},
      {"framed label", Main->EtiquetaMemorias, label(Main->EtiquetaMemorias)},
      {"angle unit item", Main->CheckDEG, button(Main->CheckDEG)},
      {"tape line", Main->Cuenta,
       [this](bool with) {
         Main->Cuenta->item(0)->setText(with ? QString("12,5").rightJustified(22) + " +" : "");
       }},
      {"dialog button", d->Aplicar, button(d->Aplicar)},
      {"radio group item", d->Formato->Button(0), button(d->Formato->Button(0)), d->PropFormato},
      {"group box title", d->OpcionesFormato, group(d->OpcionesFormato), d->PropFormato},
      {"label", d->EtiquetaDecimales, label(d->EtiquetaDecimales), d->PropFormato},
      {"check box", d->SeparadorMiles, button(d->SeparadorMiles), d->PropFormato},
      {"spin edit", d->IVA, line(ivaText), d->PropIVA},
      {"edit", d->L1, line(d->L1), d->TabSheet1},
      {"combo box", d->SelSkin,
       [d, saved = QString()](bool with) mutable {
         // The combo shows only its current item, whose text is saved when taken away and put back
         // afterwards. saved stays null until the first removal, so TextContrast's opening
         // setText(true) changes nothing.
         const int i = d->SelSkin->currentIndex();
         if (!with) {
           saved = d->SelSkin->itemText(i);
           d->SelSkin->setItemText(i, QString());
         } else if (!saved.isNull()) {
           d->SelSkin->setItemText(i, saved);
         }
       },
       d->TabSkins},
      {"interest button", interes.BotonCalcular, button(interes.BotonCalcular)},
      {"interest label", interes.Label1, label(interes.Label1)},
      {"interest edit", interes.CI->Editor(), line(interes.CI->Editor())},
      {"message box text", boxText, label(boxText)},
      {"message box button", box.findChild<QPushButton *>(), button(box.findChild<QPushButton *>())},
  };
  for (int entry = 0; entry < Looks; ++entry) {
    Look(entry);
    const std::string look = LookName(entry).toStdString();
    for (const Text &t : texts) {
      // A control on another page of the dialog is hidden, so its page is made current first.
      if (t.page)
        d->PageControl1->setCurrentWidget(t.page);
      // Normal text needs a ratio of at least 4.5. Disabled text below needs only 2.5.
      EXPECT_GE(TextContrast(t.widget, t.set), 4.5) << look << ": " << t.what;
    }
    // A key held down shows its caption on the pressed face.
    Main->Numero7->setDown(true);
    EXPECT_GE(TextContrast(Main->Numero7, button(Main->Numero7)), 4.5) << look << ": pressed key";
    Main->Numero7->setDown(false);
    QTabBar *tabs = d->PageControl1->tabBar();
    // Tab 0 is selected, so tab 1 shows the unselected face.
    d->PageControl1->SetTabIndex(0);
    EXPECT_GE(TabContrast(tabs, 0), 4.5) << look << ": selected tab";
    EXPECT_GE(TabContrast(tabs, 1), 4.5) << look << ": other tab";
  }
  // Disabled texts are dimmer, yet still readable in every skin.
  d->Formato->SetItemIndex(0);
  d->IncluirCabecera->SetChecked(false);
  // Starts at 1, so the plain look is not held to the disabled-text check.
  for (int entry = 1; entry < Looks; ++entry) {
    Look(entry);
    const std::string look = LookName(entry).toStdString();
    d->PageControl1->setCurrentWidget(d->PropFormato);
    EXPECT_GE(TextContrast(d->EtiquetaDecimales, label(d->EtiquetaDecimales)), 2.5) << look;
    EXPECT_GE(TextContrast(d->SeparadorMiles, button(d->SeparadorMiles)), 2.5) << look;
    d->PageControl1->setCurrentWidget(d->TabSheet1);
    EXPECT_GE(TextContrast(d->L1, line(d->L1)), 2.5) << look;
  }
  d->hide();
}

// The open skin list, as the user sees it with the pointer on an entry: every
// entry is readable, and the highlighted one stands out from the others.
TEST_F(SkinsTest, TheOpenSkinListIsReadableWithItsHighlightedEntry) {
  TPropiedades *d = Dialog.get();
  d->show();
  d->PageControl1->setCurrentWidget(d->TabSkins);
  TSkinComboBox *list = d->SelSkin;
  for (int entry = 0; entry < Looks; ++entry) {
    Look(entry);
    const std::string look = LookName(entry).toStdString();
    // Opening highlights the chosen entry; the pointer then moves the highlight.
    for (int highlighted : {entry, (entry + 3) % Looks}) {
      list->showPopup();
      QAbstractItemView *view = list->view();
      QWidget *popup = view->window();
      ASSERT_TRUE(popup->isVisible()) << look;
      view->setCurrentIndex(view->model()->index(highlighted, 0));
      const QImage with = RenderPopup(popup);
      std::vector<TRowLook> rows;
      for (int row = 0; row < list->count(); ++row) {
        const QModelIndex index = view->model()->index(row, 0);
        // Each row's rectangle is clipped to the viewport and mapped into the popup. Every row
        // must lie inside the popup, with no scrolling.
        const QRect inView = view->visualRect(index) & view->viewport()->rect();
        const QRect rect(view->viewport()->mapTo(popup, inView.topLeft()), inView.size());
        ASSERT_TRUE(!rect.isEmpty() && popup->rect().contains(rect)) << look << " entry " << row;
        const QString text = list->itemText(row);
        // Emptying one row's text and rendering again isolates that row's text pixels. The text
        // goes back before the next row.
        list->setItemText(row, QString());
        const QImage without = RenderPopup(popup);
        list->setItemText(row, text);
        rows.push_back(RowLook(with, without, rect));
        EXPECT_GE(rows.back().Text, 4.5)
            << look << ": entry " << row << (row == highlighted ? " (highlighted)" : "");
      }
      for (int row = 0; row < list->count(); ++row) {
        if (row != highlighted) {
          // The highlighted row's background needs a contrast of at least 3 against every other
          // row's background.
          EXPECT_GE(Contrast(rows[highlighted].Background, rows[row].Background), 3.0)
              << look << ": highlighted entry " << highlighted << " against entry " << row;
        }
      }
      list->hidePopup();
      // Events are handled so the popup is gone before the next showPopup.
      QApplication::processEvents();
    }
  }
  d->hide();
}

// The other popups of the windows: the numeric edits' drop-down calculator
// and the edits' context menu with its highlighted item.
TEST_F(SkinsTest, TheOtherPopupsAreReadableInEveryLook) {
  TInteresSimple interes;
  interes.show();
  TNumericEdit *edit = interes.CI;
  edit->SetText("1234,5");
  QLineEdit *line = edit->Editor();
  for (int entry = 0; entry < Looks; ++entry) {
    Look(entry);
    const std::string look = LookName(entry).toStdString();

    // DropDown opens the edit's calculator, whose display label and every key must be readable.
    edit->DropDown();
    TDropDownCalculator *calculator = edit->Calculator();
    ASSERT_TRUE(calculator->isVisible()) << look;
    QLabel *display = calculator->findChild<QLabel *>();
    ASSERT_NE(display, nullptr);
    EXPECT_GE(TextContrast(display, [display, text = display->text()](
                                        bool with) { display->setText(with ? text : QString()); }),
              4.5)
        << look << ": calculator display";
    for (QToolButton *key : calculator->findChildren<QToolButton *>())
      EXPECT_GE(
          TextContrast(key, [key, text = key->text()](bool with) { key->setText(with ? text : QString()); }),
          4.5)
          << look << ": calculator key " << key->text().toStdString();
    calculator->close();

    // With the text selected, most of the edit's menu is enabled.
    line->selectAll();
    // createStandardContextMenu hands over a new menu, so the unique_ptr owns it and deletes it.
    std::unique_ptr<QMenu> menu(line->createStandardContextMenu());
    menu->popup(line->mapToGlobal(QPoint(0, line->height())));
    QApplication::processEvents();
    ASSERT_TRUE(menu->isVisible()) << look;
    // A fixed size stops the menu from shrinking when an item's text is emptied below, which would
    // move the other rows.
    menu->setFixedSize(menu->size());
    QList<QAction *> enabled;
    for (QAction *a : menu->actions())
      if (a->isEnabled() && !a->isSeparator())
        enabled << a;
    // At least three enabled items leave one on each side of the highlighted second item.
    ASSERT_GE(enabled.size(), 3) << look;
    QAction *highlighted = enabled[1];
    menu->setActiveAction(highlighted);
    const QImage with = RenderPopup(menu.get());
    std::map<QAction *, TRowLook> rows;
    for (QAction *a : enabled) {
      const QString text = a->text();
      a->setText(QString());
      const QImage without = RenderPopup(menu.get());
      a->setText(text);
      // actionGeometry gives each item's row in the menu's own coordinates, the same ones the grab
      // uses.
      rows[a] = RowLook(with, without, menu->actionGeometry(a));
      EXPECT_GE(rows[a].Text, 4.5) << look << ": menu item " << text.toStdString()
                                   << (a == highlighted ? " (highlighted)" : "");
    }
    for (QAction *a : enabled) {
      if (a != highlighted) {
        EXPECT_GE(Contrast(rows[highlighted].Background, rows[a].Background), 3.0)
            << look << ": highlighted menu item against " << a->text().toStdString();
      }
    }
    menu->close();
  }
}

} // namespace
