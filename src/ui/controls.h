// Control models: the state of every window's controls and the rules by which
// they change, with no operating system underneath. A native peer (win32/) or a
// test mirrors a model through its observer and reports user actions back
// through the User* methods; the model alone decides what changes and which
// handler runs.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/datetime.h"

namespace nocturo::ui {

class Control;
class Label;
class Form;
class PopupMenu;

enum class ControlKind {
  Form,
  GroupBox,
  Panel,
  Label,
  Button,
  CheckBox,
  RadioButton,
  DateTimePicker,
  Edit,
  ComboBox,
  Image,
};

// What changed on a control; a peer pushes just that to its native control.
enum class Prop {
  Enabled,
  Visible,
  Checked,
  Caption,
  Value,
  Format,
  Items,
  ItemIndex,
  Bounds,
  Focus,
  CloseBox,
};

struct ControlObserver {
  virtual ~ControlObserver() = default;
  virtual void Changed(Control& control, Prop what) = 0;
};

struct Rect {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};

enum class Align { None, Top, Client };

struct Anchors {
  bool left = true, top = true, right = false, bottom = false;
};

struct FontSpec {
  std::string name = "ＭＳ Ｐゴシック";
  int height = -12;     // negative: character height in pixels
  int charset = 128;    // Shift-JIS
  bool bold = false;
};

using Event = std::function<void(Control& sender)>;

class Control {
 public:
  Control(ControlKind kind, std::string name, Control* parent, Rect bounds, int tabOrder);
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  ControlKind kind() const { return kind_; }
  const std::string& Name() const { return name_; }
  Control* Parent() const { return parent_; }
  const std::vector<Control*>& Children() const { return children_; }
  Form* ParentForm();

  // Position relative to the parent, as laid out at design size.
  const Rect& Bounds() const { return bounds_; }
  void SetBounds(Rect bounds);
  // The rectangle and the parent's size as designed, for anchoring.
  const Rect& DesignBounds() const { return design_; }
  int DesignParentWidth() const { return designParentWidth_; }
  int DesignParentHeight() const { return designParentHeight_; }
  int TabOrder() const { return tabOrder_; }
  bool TabStop() const;
  // Whether the control can hold the keyboard focus at all (a label cannot).
  bool Focusable() const;
  // Enabled and visible, and so are all its containers up to the form.
  bool Usable() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);

  Align align = Align::None;
  Anchors anchors;
  Rect minSize;  // width/height only; 0 means none
  std::string hint;
  bool showHint = false;
  PopupMenu* popupMenu = nullptr;
  FontSpec* font = nullptr;  // null: the form's font

  // What a screen reader calls the control. A button, a check box, a radio
  // button or a label is called by its caption (the system's name); a date
  // picker, an edit box or a combo box shows only its value, and is called
  // by the words a sighted user reads beside it: a name of its own, or the
  // caption of the label in front of it.
  std::string accessibleName;
  const Label* labelledBy = nullptr;
  // accessibleName when given, else the caption of labelledBy without the
  // colon that ends it on screen; empty: the system's name.
  std::string AccessibleName() const;

  ControlObserver* observer = nullptr;

 protected:
  void Notify(Prop what);

 private:
  ControlKind kind_;
  std::string name_;
  Control* parent_;
  std::vector<Control*> children_;
  Rect bounds_;
  Rect design_;
  int designParentWidth_ = 0;
  int designParentHeight_ = 0;
  int tabOrder_;
  bool enabled_ = true;
  bool visible_ = true;
  std::string caption_;
};

class GroupBox : public Control {
 public:
  GroupBox(std::string name, Control* parent, Rect bounds, int tabOrder, std::string caption);
};

class Panel : public Control {
 public:
  Panel(std::string name, Control* parent, Rect bounds, int tabOrder);
};

class Label : public Control {
 public:
  Label(std::string name, Control* parent, Rect bounds, std::string caption);
  bool autoSize = true;
  // A label that this one continues on the same line: it starts where that
  // label's text ends, never left of its own place, so a longer text there
  // pushes it on instead of being written over; and its form widens to keep
  // its text whole.
  const Label* follows = nullptr;
  Event OnClick;
  void Click();
};

enum class ModalResult { None = 0, OK = 1, Cancel = 2, Abort = 3 };

// The kinds of a push button: OK is the form's default button (Enter), Cancel
// its cancel button (Esc); each carries a modal result.
enum class ButtonKind { Custom, OK, Cancel, Abort };

class Button : public Control {
 public:
  Button(std::string name, Control* parent, Rect bounds, int tabOrder, std::string caption,
         ButtonKind kind = ButtonKind::Custom);
  ButtonKind buttonKind() const { return buttonKind_; }
  ModalResult modalResult = ModalResult::None;
  Event OnClick;
  // A press by the user, Enter or Esc: a modal form takes the modal result
  // first, then OnClick runs.
  void Click();

 private:
  ButtonKind buttonKind_;
};

class CheckBox : public Control {
 public:
  CheckBox(std::string name, Control* parent, Rect bounds, int tabOrder, std::string caption);
  bool Checked() const { return checked_; }
  // Runs OnClick on every change, in either direction.
  void SetChecked(bool checked);
  void UserClick() { SetChecked(!checked_); }
  Event OnClick;

 private:
  bool checked_ = false;
};

class RadioButton : public Control {
 public:
  RadioButton(std::string name, Control* parent, Rect bounds, int tabOrder, std::string caption);
  bool Checked() const { return checked_; }
  // Checking an unchecked button unchecks its siblings (radio buttons of the
  // same parent) silently, then runs its own OnClick. Checking a checked
  // button, or unchecking any, runs nothing.
  void SetChecked(bool checked);
  // A user click is the same as checking from the program.
  void UserClick() { SetChecked(true); }
  Event OnClick;
  // Whether Tab enters its group (the radio buttons of its parent) here: at
  // the checked button while it takes input, else at the first button in
  // tab order that does, so that a group with nothing checked, or with its
  // checked button out of use, is still reached from the keyboard.
  bool TakesGroupTabStop() const;

 private:
  bool checked_ = false;
};

enum class PickerKind { Date, Time };

class DateTimePicker : public Control {
 public:
  DateTimePicker(std::string name, Control* parent, Rect bounds, int tabOrder, PickerKind kind,
                 std::string format);
  PickerKind pickerKind() const { return pickerKind_; }
  const std::string& Format() const { return format_; }
  void SetFormat(std::string format);

  // The whole value, date and time of day, whatever the format shows.
  TDateTime Value() const { return value_; }
  // The moments a picker can hold, as the native pickers take them: from the
  // first day of the Gregorian calendar they know to the start of the last
  // day of year 9999. A value outside is held at the nearer end, so that what
  // the picker shows is always what the program holds.
  static TDateTime MinValue();
  static TDateTime MaxValue();
  // Stores the value exactly (within the range); runs no OnChange.
  void SetValue(TDateTime value);
  // Replaces the time of day only, keeping the date; runs no OnChange.
  void SetTime(TDateTime timeOfDay);
  // The user changed what the picker shows; `shown` is the control's whole new
  // value. A date picker takes only the date from it, a time picker only the
  // hour and minute (and the second when its format shows seconds); the rest
  // stays as the model held it. OnChange runs afterwards.
  void UserEdit(TDateTime shown);
  Event OnChange;

 private:
  PickerKind pickerKind_;
  std::string format_;
  TDateTime value_ = 0;
};

class Edit : public Control {
 public:
  Edit(std::string name, Control* parent, Rect bounds, int tabOrder, std::string text);
  const std::string& Text() const { return Caption(); }
  void SetText(std::string text) { SetCaption(std::move(text)); }
  // The user typed: keep the text without echoing it back to the control.
  void UserText(std::string text);
  Event OnExit;
};

class ComboBox : public Control {
 public:
  ComboBox(std::string name, Control* parent, Rect bounds, int tabOrder,
           std::vector<std::string> items);
  const std::vector<std::string>& Items() const { return items_; }
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int index);
  // New items, none of them selected; runs no OnChange.
  void SetItems(std::vector<std::string> items);
  // The user chose an item; OnChange runs after.
  void UserSelect(int index);
  Event OnChange;
  // The open list's width in layout units when wider than the box; 0: the
  // box's own.
  int droppedWidth = 0;

 private:
  std::vector<std::string> items_;
  int itemIndex_ = -1;
};

class Image : public Control {
 public:
  Image(std::string name, Control* parent, Rect bounds);
};

struct MenuItem {
  std::string Name;
  std::string Caption;  // "-" is a separator
  int Tag = 0;
  std::function<void(MenuItem& sender)> OnClick;
  // The item a double-click does; the menu draws it bold.
  bool Default = false;
  bool IsSeparator() const { return Caption == "-"; }
};

class PopupMenu {
 public:
  explicit PopupMenu(std::string name) : name_(std::move(name)) {}
  const std::string& Name() const { return name_; }
  std::vector<MenuItem> Items;
  MenuItem* Find(const std::string& name);
  // Runs the item's handler with the item as sender.
  void Click(MenuItem& item);

 private:
  std::string name_;
};

class Timer {
 public:
  explicit Timer(std::string name) : name_(std::move(name)) {}
  const std::string& Name() const { return name_; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  int Interval = 1000;
  std::function<void()> OnTimer;
  // One tick as delivered by the message loop: runs OnTimer when enabled.
  void Tick();
  std::function<void(Timer&)> observer;  // the peer starts or stops the native timer

 private:
  std::string name_;
  bool enabled_ = false;
};

// Walks the control tree depth-first in tab order.
void ForEachControl(Control& root, const std::function<void(Control&)>& fn);
Control* FindControl(Control& root, const std::string& name);

}  // namespace nocturo::ui
