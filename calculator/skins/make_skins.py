#!/usr/bin/env python3
"""Writes the calculator's stored skins: one style sheet, one palette and the
small arrow and check pictures of each skin, the skin list and skins.qrc.

Every skin shares the one set of rules below (so that no control is left
out of any skin) and adds rules of its own for its character. Run it after
changing a skin and commit what it writes:  python3 make_skins.py
"""

import os
from string import Template

HERE = os.path.dirname(os.path.abspath(__file__))

# Stored order: the component names of the calculator's stored skins.
SKINS = [
    dict(name="CSS_Ampix", file="vista", title="Vista",
         window="#dbe5f1", text="#10243e", base="#ffffff", base_text="#0d1b2a",
         button_bg="qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fdfeff, stop:0.48 #e4edf7, stop:0.52 #cddbeb, stop:1 #b9cde4)",
         hover_bg="qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f4fbff, stop:0.48 #d6ecfb, stop:0.52 #b5dcf7, stop:1 #9fd0f3)",
         pressed_bg="qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #9cc7ea, stop:0.5 #8bb9e2, stop:1 #b7d6f0)",
         button_solid="#d3e0ee", button_text="#10243e", pressed_text="#0b1a2d",
         border="#6d8bb0", hover_border="#3c7fc4", accent="#2f6fc0", accent_text="#ffffff",
         disabled_text="#7c8795", disabled_bg="#e6ebf1", disabled_base="#eef1f5", disabled_border="#a9b6c6",
         edit_border="#7f9bbd", radius="3px", edit_radius="2px", tab_radius="4px", check_radius="2px", bw="1px",
         tab_bg="qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f5f8fc, stop:1 #c9d8ea)", tab_text="#23384f",
         tab_sel_bg="#f7faff", tab_sel_text="#0d1b2a", pane_bg="#f2f6fb",
         title_text="#1d4f91", group_border="#8ea8c8", group_bg="transparent",
         tape_bg="#ffffff", tape_text="#000000",
         groove="#e7eef6", handle="qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #f3f8fd, stop:0.5 #cfdff0, stop:1 #b3c9e2)",
         handle_h="qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f3f8fd, stop:0.5 #cfdff0, stop:1 #b3c9e2)",
         toolbar_bg="qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f7faff, stop:1 #cbd9ea)",
         tip_bg="#fdfdf2", tip_text="#1b2533", glyph="#1f3b5c", glyph_off="#9aa7b6", check="#1f62b6",
         extra="""
QPushButton:default { border: 1px solid #2f6fc0; }
QTabBar::tab:selected { border-top: 2px solid #3c7fc4; }
"""),
    dict(name="CSS_SmoothGreen", file="metal", title="Metal",
         window="#b6babf", text="#15181b", base="#f4f5f6", base_text="#111315",
         button_bg="qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f1f2f3, stop:0.5 #c9ccd0, stop:1 #a4a9ae)",
         hover_bg="qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fbfbfb, stop:0.5 #d8dbde, stop:1 #b4b9be)",
         pressed_bg="qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #8e9399, stop:1 #b9bdc2)",
         button_solid="#c4c8cc", button_text="#121416", pressed_text="#000000",
         border="#5b6066", hover_border="#2e3338", accent="#46525e", accent_text="#ffffff",
         disabled_text="#5f6369", disabled_bg="#c2c5c9", disabled_base="#d0d3d6", disabled_border="#8b9096",
         edit_border="#6a7077", radius="0px", edit_radius="0px", tab_radius="0px", check_radius="0px", bw="2px",
         tab_bg="qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #dadde0, stop:1 #a9aeb3)", tab_text="#1c1f22",
         tab_sel_bg="#d4d7da", tab_sel_text="#000000", pane_bg="#cdd0d4",
         title_text="#1c2127", group_border="#6f757c", group_bg="transparent",
         tape_bg="#f7f7f3", tape_text="#000000",
         groove="#a3a8ad", handle="qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #eceef0, stop:0.5 #c3c7cb, stop:1 #9aa0a6)",
         handle_h="qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #eceef0, stop:0.5 #c3c7cb, stop:1 #9aa0a6)",
         toolbar_bg="qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #d9dcdf, stop:1 #a7acb1)",
         tip_bg="#eceef0", tip_text="#111315", glyph="#202428", glyph_off="#7d8288", check="#202428",
         extra="""
QPushButton, QToolButton, QComboBox { border-style: outset; border-color: #d7dadd #4f545a #4f545a #d7dadd; }
QPushButton:pressed, QToolButton:pressed, QPushButton:checked, QToolButton:checked {
  border-style: inset; border-color: #4f545a #d7dadd #d7dadd #4f545a; }
QLineEdit, QAbstractSpinBox, QListView, QPlainTextEdit, QTextEdit {
  border-style: inset; border-color: #5b6066 #e3e5e7 #e3e5e7 #5b6066; }
QGroupBox { border-style: groove; border-color: #e2e4e6 #6f757c #6f757c #e2e4e6; }
QScrollBar::handle { border: 1px outset #c9ccd0; }
"""),
    dict(name="CSS_SmoothRed", file="aqua", title="Aqua",
         window="#e4f4f6", text="#0b3036", base="#ffffff", base_text="#06262b",
         button_bg="qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f3fdfe, stop:0.45 #b9ecf2, stop:0.55 #7fd6e2, stop:1 #c6f1f6)",
         hover_bg="qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:0.45 #ccf4f8, stop:0.55 #98e2eb, stop:1 #d9f7fa)",
         pressed_bg="qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #0b7482, stop:0.5 #09626e, stop:1 #0f7a88)",
         button_solid="#a9e5ec", button_text="#07333a", pressed_text="#ffffff",
         border="#3fa1ae", hover_border="#0f8798", accent="#0b7482", accent_text="#ffffff",
         disabled_text="#5f7f84", disabled_bg="#e2eff1", disabled_base="#edf6f7", disabled_border="#a2c8cd",
         edit_border="#62b3bd", radius="9px", edit_radius="6px", tab_radius="8px", check_radius="4px", bw="1px",
         tab_bg="qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #c4ecf1)", tab_text="#11434b",
         tab_sel_bg="qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #d6f6fa, stop:1 #86d9e4)", tab_sel_text="#042227", pane_bg="#f2fbfc",
         title_text="#0a6774", group_border="#86c9d2", group_bg="transparent",
         tape_bg="#ffffff", tape_text="#000000",
         groove="qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #d5ecef, stop:1 #f1fafb)",
         handle="qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #c6f1f6, stop:0.5 #5fc6d4, stop:1 #a4e4ec)",
         handle_h="qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #c6f1f6, stop:0.5 #5fc6d4, stop:1 #a4e4ec)",
         toolbar_bg="qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fbfeff, stop:1 #cdeef2)",
         tip_bg="#ffffe8", tip_text="#0b3036", glyph="#0b5963", glyph_off="#94b7bc", check="#0b7482",
         extra="""
QScrollBar::handle { border-radius: 6px; border: 1px solid #3fa1ae; }
QAbstractSpinBox::up-button, QAbstractSpinBox::down-button { border-radius: 0px; }
QLabel[frameShape="Panel"], QLabel[frameShape="Box"], QLabel[frameShape="StyledPanel"] { border-radius: 9px; }
"""),
    dict(name="CSS_Exclusive", file="sirius", title="Sirius",
         window="#1f2a38", text="#e8eef5", base="#111a25", base_text="#eef3f8",
         button_bg="qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #4a5d75, stop:1 #27323f)",
         hover_bg="qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #5a7090, stop:1 #324152)",
         pressed_bg="qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #e2a72c, stop:1 #c3861a)",
         button_solid="#364558", button_text="#f1f5f9", pressed_text="#1a1305",
         border="#5d7694", hover_border="#e2a72c", accent="#e2a72c", accent_text="#17120a",
         disabled_text="#8593a3", disabled_bg="#2a3542", disabled_base="#1c2530", disabled_border="#3f4e60",
         edit_border="#50667f", radius="4px", edit_radius="3px", tab_radius="3px", check_radius="3px", bw="1px",
         tab_bg="#27323f", tab_text="#c9d4e0", tab_sel_bg="#33435a", tab_sel_text="#ffd27a", pane_bg="#263243",
         title_text="#f0b84a", group_border="#4d6380", group_bg="transparent",
         tape_bg="#0f1620", tape_text="#f3f6fa",
         groove="#18212c", handle="qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #5a6f89, stop:1 #3a4a5e)",
         handle_h="qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #5a6f89, stop:1 #3a4a5e)",
         toolbar_bg="qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #34445a, stop:1 #222d3a)",
         tip_bg="#2e3c4f", tip_text="#ffe3a8", glyph="#f0c060", glyph_off="#5f6f82", check="#f0b84a",
         extra="""
QTabBar::tab:selected { border-top: 2px solid #e2a72c; }
QPushButton:default { border: 1px solid #e2a72c; }
"""),
    dict(name="CSS_ExclusiveXP", file="optima", title="Optima",
         window="#e8e0cb", text="#2b2211", base="#fffdf6", base_text="#261e0e",
         button_bg="qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fffdf7, stop:1 #d8cba7)",
         hover_bg="qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fffef9, stop:1 #e6d7ad)",
         pressed_bg="qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #c8b582, stop:1 #e3d6b1)",
         button_solid="#e4d9bb", button_text="#2b2211", pressed_text="#1d1608",
         border="#9a8555", hover_border="#7a5a17", accent="#7a5a17", accent_text="#ffffff",
         disabled_text="#7f7563", disabled_bg="#e9e3d3", disabled_base="#f1ece0", disabled_border="#bfb394",
         edit_border="#a8946a", radius="5px", edit_radius="3px", tab_radius="6px", check_radius="3px", bw="1px",
         tab_bg="qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f7f1e1, stop:1 #d9cca8)", tab_text="#3c301a",
         tab_sel_bg="#f6f1e4", tab_sel_text="#2b2211", pane_bg="#f6f1e4",
         title_text="#6e4f12", group_border="#b39f70", group_bg="#f1ead8",
         tape_bg="#fffef8", tape_text="#1d1608",
         groove="#e2d8bf", handle="qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #f6efdb, stop:1 #cdbd92)",
         handle_h="qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f6efdb, stop:1 #cdbd92)",
         toolbar_bg="qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f8f2e3, stop:1 #d8cba6)",
         tip_bg="#fff8dc", tip_text="#2b2211", glyph="#5a4312", glyph_off="#b3a683", check="#7a5a17",
         extra="""
QGroupBox::title { background: #e8e0cb; border: 1px solid #b39f70; border-radius: 3px; padding: 0px 4px; }
QScrollBar::handle { border: 1px solid #9a8555; border-radius: 3px; }
"""),
    dict(name="CSS_Longhorn", file="smart", title="Smart",
         window="#f2f6f2", text="#14261a", base="#ffffff", base_text="#0f2015",
         button_bg="#dcebdf", hover_bg="#c4e2cc", pressed_bg="#277a47",
         button_solid="#dcebdf", button_text="#13281a", pressed_text="#ffffff",
         border="#6aa27a", hover_border="#2f8a52", accent="#277a47", accent_text="#ffffff",
         disabled_text="#6f7f73", disabled_bg="#e8eee9", disabled_base="#f0f4f1", disabled_border="#b3cbb9",
         edit_border="#8bb898", radius="2px", edit_radius="2px", tab_radius="0px", check_radius="2px", bw="1px",
         tab_bg="#e6efe8", tab_text="#2c4633", tab_sel_bg="#ffffff", tab_sel_text="#13281a", pane_bg="#ffffff",
         title_text="#216b3e", group_border="#a9cbb2", group_bg="transparent",
         tape_bg="#ffffff", tape_text="#000000",
         groove="#e4ede6", handle="#9cc8a8", handle_h="#9cc8a8",
         toolbar_bg="#e3eee5",
         tip_bg="#ffffff", tip_text="#13281a", glyph="#1f5e36", glyph_off="#a6bcad", check="#2f8a52",
         extra="""
QTabBar::tab { border: none; border-bottom: 3px solid #d3e3d7; }
QTabBar::tab:selected { border-bottom: 3px solid #2f8a52; }
QTabBar::tab:!selected { margin-top: 0px; }
QScrollBar::handle:hover { background: #6fb383; }
QGroupBox { border-width: 0px; border-top: 2px solid #a9cbb2; border-radius: 0px; }
"""),
    dict(name="CSS_MediaZone", file="bionix", title="Bionix",
         window="#1e2320", text="#dce8d4", base="#131714", base_text="#e6f2de",
         button_bg="qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #434d46, stop:1 #222824)",
         hover_bg="qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #4d5a50, stop:1 #2a312c)",
         pressed_bg="qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #8fd14f, stop:1 #6aa832)",
         button_solid="#353d37", button_text="#e4f0dc", pressed_text="#0f1a08",
         border="#56625a", hover_border="#8fd14f", accent="#8fd14f", accent_text="#0f1a08",
         disabled_text="#7f8b82", disabled_bg="#262b28", disabled_base="#1a1e1b", disabled_border="#3a423c",
         edit_border="#4e5a52", radius="0px", edit_radius="0px", tab_radius="0px", check_radius="0px", bw="1px",
         tab_bg="#262c28", tab_text="#b9c8b0", tab_sel_bg="#313a33", tab_sel_text="#a6e36a", pane_bg="#272d29",
         title_text="#9fdc60", group_border="#48544b", group_bg="transparent",
         tape_bg="#0e120f", tape_text="#d6f5bd",
         groove="#151916", handle="qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #56645a, stop:1 #39433c)",
         handle_h="qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #56645a, stop:1 #39433c)",
         toolbar_bg="#262c28",
         tip_bg="#2b332d", tip_text="#c6f09a", glyph="#9fdc60", glyph_off="#56625a", check="#9fdc60",
         extra="""
QPushButton, QToolButton { border-bottom: 2px solid #3f4a42; }
QPushButton:hover, QToolButton:hover { border-bottom: 2px solid #8fd14f; }
QTabBar::tab:selected { border-bottom: 2px solid #8fd14f; }
QScrollBar::handle:hover { border: 1px solid #8fd14f; }
"""),
]

RULES = Template("""/* $title: the calculator's own look for every window. Written by make_skins.py. */

QToolTip { color: $tip_text; background: $tip_bg; border: 1px solid $border; padding: 2px; }

QPushButton, QToolButton {
  color: $button_text; background: $button_bg;
  border: $bw solid $border; border-radius: $radius; padding: 1px 3px;
}
QPushButton:hover, QToolButton:hover { background: $hover_bg; border-color: $hover_border; }
QPushButton:pressed, QToolButton:pressed, QPushButton:checked, QToolButton:checked {
  color: $pressed_text; background: $pressed_bg;
}
QPushButton:focus { border-color: $accent; }
QPushButton:disabled, QToolButton:disabled {
  color: $disabled_text; background: $disabled_bg; border-color: $disabled_border;
}

QLineEdit, QAbstractSpinBox, QPlainTextEdit, QTextEdit {
  color: $base_text; background: $base; border: $bw solid $edit_border; border-radius: $edit_radius;
  selection-color: $accent_text; selection-background-color: $accent;
}
QLineEdit { padding: 0px 2px; }
QLineEdit:focus, QAbstractSpinBox:focus { border-color: $accent; }
QLineEdit:disabled, QAbstractSpinBox:disabled, QPlainTextEdit:disabled, QTextEdit:disabled {
  color: $disabled_text; background: $disabled_base; border-color: $disabled_border;
}
QAbstractSpinBox { padding-right: 15px; }
QAbstractSpinBox::up-button, QAbstractSpinBox::down-button {
  subcontrol-origin: border; width: 15px; background: $button_bg; border-left: 1px solid $edit_border;
}
QAbstractSpinBox::up-button { subcontrol-position: top right; border-top-right-radius: $edit_radius; }
QAbstractSpinBox::down-button { subcontrol-position: bottom right; border-bottom-right-radius: $edit_radius; }
QAbstractSpinBox::up-button:hover, QAbstractSpinBox::down-button:hover { background: $hover_bg; }
QAbstractSpinBox::up-button:pressed, QAbstractSpinBox::down-button:pressed { background: $pressed_bg; }
QAbstractSpinBox::up-button:disabled, QAbstractSpinBox::down-button:disabled { background: $disabled_bg; }
QAbstractSpinBox::up-arrow { image: url(:/skins/$file-up.svg); width: 7px; height: 7px; }
QAbstractSpinBox::down-arrow { image: url(:/skins/$file-down.svg); width: 7px; height: 7px; }
QAbstractSpinBox::up-arrow:disabled, QAbstractSpinBox::up-arrow:off { image: url(:/skins/$file-up-off.svg); }
QAbstractSpinBox::down-arrow:disabled, QAbstractSpinBox::down-arrow:off { image: url(:/skins/$file-down-off.svg); }

QComboBox {
  color: $button_text; background: $button_bg; border: $bw solid $border; border-radius: $radius;
  padding: 1px 18px 1px 4px;
}
QComboBox:hover { background: $hover_bg; border-color: $hover_border; }
QComboBox:focus { border-color: $accent; }
QComboBox:disabled { color: $disabled_text; background: $disabled_bg; border-color: $disabled_border; }
QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: top right; width: 16px; border-left: 1px solid $border; }
QComboBox::down-arrow { image: url(:/skins/$file-down.svg); width: 8px; height: 8px; }
QComboBox::down-arrow:disabled { image: url(:/skins/$file-down-off.svg); }
QComboBox QAbstractItemView {
  color: $base_text; background: $base; border: 1px solid $border; outline: 0px;
  selection-color: $accent_text; selection-background-color: $accent;
}
/* The list's entries are drawn as menu items of the combo box, which would
   take the combo box's own face for the highlighted one. */
QComboBox::item { color: $base_text; background: $base; }
QComboBox::item:selected { color: $accent_text; background: $accent; }

QTabWidget::pane { background: $pane_bg; border: $bw solid $border; top: -1px; }
QTabWidget::tab-bar { left: 4px; }
QTabBar::tab {
  color: $tab_text; background: $tab_bg; border: $bw solid $border; border-bottom: none;
  border-top-left-radius: $tab_radius; border-top-right-radius: $tab_radius;
  padding: 3px 9px; margin-right: 1px;
}
QTabBar::tab:!selected { margin-top: 2px; }
QTabBar::tab:hover:!selected { background: $hover_bg; }
QTabBar::tab:selected { color: $tab_sel_text; background: $tab_sel_bg; }
QTabBar::tab:disabled { color: $disabled_text; }

QGroupBox {
  background: $group_bg; border: $bw solid $group_border; border-radius: $radius;
  margin-top: 7px;
}
QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 6px; padding: 0px 2px; color: $title_text; }
QGroupBox:disabled, QGroupBox::title:disabled { color: $disabled_text; }

QCheckBox, QRadioButton { spacing: 5px; }
QCheckBox::indicator, QRadioButton::indicator {
  width: 12px; height: 12px; background: $base; border: 1px solid $edit_border;
}
QCheckBox::indicator { border-radius: $check_radius; }
QRadioButton::indicator { border-radius: 7px; }
QCheckBox::indicator:hover, QRadioButton::indicator:hover { border-color: $accent; }
QCheckBox::indicator:checked { image: url(:/skins/$file-check.svg); }
QCheckBox::indicator:checked:disabled { image: url(:/skins/$file-check-off.svg); }
QRadioButton::indicator:checked {
  background: qradialgradient(cx:0.5, cy:0.5, radius:0.5, fx:0.5, fy:0.5, stop:0 $check, stop:0.45 $check, stop:0.6 $base, stop:1 $base);
}
QCheckBox::indicator:disabled, QRadioButton::indicator:disabled { background: $disabled_base; border-color: $disabled_border; }
QRadioButton::indicator:checked:disabled {
  background: qradialgradient(cx:0.5, cy:0.5, radius:0.5, fx:0.5, fy:0.5, stop:0 $glyph_off, stop:0.45 $glyph_off, stop:0.6 $disabled_base, stop:1 $disabled_base);
}

QListView {
  color: $tape_text; background: $tape_bg; border: $bw solid $edit_border; outline: 0px;
  selection-color: $accent_text; selection-background-color: $accent;
}

QScrollBar:vertical { background: $groove; width: 16px; margin: 16px 0px 16px 0px; border: none; }
QScrollBar:horizontal { background: $groove; height: 16px; margin: 0px 16px 0px 16px; border: none; }
QScrollBar::handle { background: $handle; border: 1px solid $border; border-radius: $edit_radius; }
QScrollBar::handle:horizontal { background: $handle_h; min-width: 20px; }
QScrollBar::handle:vertical { min-height: 20px; }
QScrollBar::add-line, QScrollBar::sub-line { background: $button_bg; border: 1px solid $border; subcontrol-origin: margin; }
QScrollBar::add-line:vertical { height: 15px; subcontrol-position: bottom; }
QScrollBar::sub-line:vertical { height: 15px; subcontrol-position: top; }
QScrollBar::add-line:horizontal { width: 15px; subcontrol-position: right; }
QScrollBar::sub-line:horizontal { width: 15px; subcontrol-position: left; }
QScrollBar::add-line:pressed, QScrollBar::sub-line:pressed { background: $pressed_bg; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }
QScrollBar::up-arrow { image: url(:/skins/$file-up.svg); width: 7px; height: 7px; }
QScrollBar::down-arrow { image: url(:/skins/$file-down.svg); width: 7px; height: 7px; }
QScrollBar::left-arrow { image: url(:/skins/$file-left.svg); width: 7px; height: 7px; }
QScrollBar::right-arrow { image: url(:/skins/$file-right.svg); width: 7px; height: 7px; }

QMenu { color: $base_text; background: $base; border: 1px solid $border; padding: 2px; }
QMenu::item { padding: 3px 18px 3px 18px; background: transparent; }
QMenu::item:selected { color: $accent_text; background: $accent; }
QMenu::item:disabled { color: $disabled_text; }
QMenu::separator { height: 1px; background: $border; margin: 3px 6px; }

QMessageBox QPushButton { min-width: 70px; min-height: 20px; }

QLabel[frameShape="Panel"], QLabel[frameShape="Box"], QLabel[frameShape="StyledPanel"] {
  color: $title_text; background: $toolbar_bg; border: 1px solid $border; border-radius: $edit_radius;
}
QLabel[frameShape="Panel"]:disabled, QLabel[frameShape="Box"]:disabled { color: $disabled_text; }
TSkinToolBar { background: $toolbar_bg; border: 1px solid $border; border-radius: $radius; }
TSkinToolBar QToolButton { background: transparent; border: 1px solid transparent; }
TSkinToolBar QToolButton:hover { background: $hover_bg; border: 1px solid $hover_border; }
TSkinToolBar QToolButton:pressed { background: $pressed_bg; }
""")

PALETTE = Template("""# $title
Window=$window
WindowText=$text
Base=$base
AlternateBase=$disabled_base
Text=$base_text
Button=$button_solid
ButtonText=$button_text
BrightText=#ffffff
Highlight=$accent
HighlightedText=$accent_text
ToolTipBase=$tip_bg
ToolTipText=$tip_text
PlaceholderText=$disabled_text
Link=$title_text
Disabled.WindowText=$disabled_text
Disabled.Text=$disabled_text
Disabled.ButtonText=$disabled_text
Disabled.Base=$disabled_base
Disabled.Button=$disabled_bg
Disabled.Window=$window
""")

ARROWS = {
    "up": "M0.5 6 L4 2 L7.5 6 Z",
    "down": "M0.5 2 L4 6 L7.5 2 Z",
    "left": "M6 0.5 L2 4 L6 7.5 Z",
    "right": "M2 0.5 L6 4 L2 7.5 Z",
}


def svg_arrow(path, color):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8" viewBox="0 0 8 8">'
            f'<path d="{path}" fill="{color}"/></svg>\n')


def svg_check(color):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">'
            f'<path d="M1.5 5.2 L4 7.8 L8.7 2.2" fill="none" stroke="{color}" stroke-width="2" '
            'stroke-linecap="round" stroke-linejoin="round"/></svg>\n')


def write(name, text):
    with open(os.path.join(HERE, name), "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def main():
    files = ["skins.lst"]
    listing = []
    for s in SKINS:
        f = s["file"]
        write(f + ".qss", RULES.substitute(s) + s["extra"].lstrip("\n"))
        write(f + ".pal", PALETTE.substitute(s))
        files += [f + ".qss", f + ".pal"]
        for arrow, path in ARROWS.items():
            write(f"{f}-{arrow}.svg", svg_arrow(path, s["glyph"]))
            files.append(f"{f}-{arrow}.svg")
        for arrow in ("up", "down"):
            write(f"{f}-{arrow}-off.svg", svg_arrow(ARROWS[arrow], s["glyph_off"]))
            files.append(f"{f}-{arrow}-off.svg")
        write(f + "-check.svg", svg_check(s["check"]))
        write(f + "-check-off.svg", svg_check(s["glyph_off"]))
        files += [f + "-check.svg", f + "-check-off.svg"]
        listing.append(f"{s['name']} {f}")
    write("skins.lst", "\n".join(listing) + "\n")
    qrc = ['<!DOCTYPE RCC>', '<RCC version="1.0">', '  <qresource prefix="/skins">']
    qrc += [f'    <file alias="{n}">skins/{n}</file>' for n in files]
    qrc += ['  </qresource>', '</RCC>', '']
    with open(os.path.join(HERE, "..", "skins.qrc"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(qrc))


if __name__ == "__main__":
    main()
