#include "ui/controls.h"

#include <algorithm>

#include "ui/form.h"

namespace nocturo::ui {

Control::Control(ControlKind kind, std::string name, Control* parent, Rect bounds, int tabOrder)
    : kind_(kind),
      name_(std::move(name)),
      parent_(parent),
      bounds_(bounds),
      design_(bounds),
      tabOrder_(tabOrder) {
  if (parent_) {
    parent_->children_.push_back(this);
    designParentWidth_ = parent_->bounds_.width;
    designParentHeight_ = parent_->bounds_.height;
  }
}

Form* Control::ParentForm() {
  Control* c = this;
  while (c->parent_) c = c->parent_;
  return c->kind_ == ControlKind::Form ? static_cast<Form*>(c) : nullptr;
}

bool Control::TabStop() const {
  switch (kind_) {
    case ControlKind::Label:
    case ControlKind::Image:
    case ControlKind::Form:
    case ControlKind::Panel:
      return false;
    default:
      return tabOrder_ >= 0;
  }
}

bool Control::Focusable() const {
  switch (kind_) {
    case ControlKind::Button:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
    case ControlKind::DateTimePicker:
    case ControlKind::Edit:
    case ControlKind::ComboBox:
      return true;
    default:
      return false;
  }
}

bool Control::Usable() const {
  // The form's own state is the window manager's business (a modal dialog
  // disables its owner); within the form, every container counts.
  for (const Control* c = this; c && c->kind_ != ControlKind::Form; c = c->parent_)
    if (!c->enabled_ || !c->visible_) return false;
  return true;
}

std::string Control::AccessibleName() const {
  if (!accessibleName.empty() || !labelledBy) return accessibleName;
  // A label before a field ends in a colon, full-width or not; spoken, the
  // colon is noise.
  std::string name = labelledBy->Caption();
  for (const std::string colon : {"：", ":"})
    if (name.size() > colon.size() && name.ends_with(colon)) {
      name.resize(name.size() - colon.size());
      break;
    }
  return name;
}

void Control::SetBounds(Rect bounds) {
  if (bounds == bounds_) return;
  bounds_ = bounds;
  Notify(Prop::Bounds);
}

void Control::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Notify(Prop::Enabled);
  if (Form* form = ParentForm()) enabled ? form->FocusMayReturn() : form->FocusMayBeLost();
}

void Control::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  Notify(Prop::Visible);
  if (Form* form = ParentForm()) visible ? form->FocusMayReturn() : form->FocusMayBeLost();
}

void Control::SetCaption(std::string caption) {
  if (caption == caption_) return;
  caption_ = std::move(caption);
  Notify(Prop::Caption);
}

void Control::Notify(Prop what) {
  if (observer) observer->Changed(*this, what);
}

GroupBox::GroupBox(std::string name, Control* parent, Rect bounds, int tabOrder,
                   std::string caption)
    : Control(ControlKind::GroupBox, std::move(name), parent, bounds, tabOrder) {
  SetCaption(std::move(caption));
}

Panel::Panel(std::string name, Control* parent, Rect bounds, int tabOrder)
    : Control(ControlKind::Panel, std::move(name), parent, bounds, tabOrder) {}

Label::Label(std::string name, Control* parent, Rect bounds, std::string caption)
    : Control(ControlKind::Label, std::move(name), parent, bounds, -1) {
  SetCaption(std::move(caption));
}

void Label::Click() {
  if (OnClick) OnClick(*this);
}

Button::Button(std::string name, Control* parent, Rect bounds, int tabOrder, std::string caption,
               ButtonKind kind)
    : Control(ControlKind::Button, std::move(name), parent, bounds, tabOrder), buttonKind_(kind) {
  SetCaption(std::move(caption));
  switch (kind) {
    case ButtonKind::OK: modalResult = ModalResult::OK; break;
    case ButtonKind::Cancel: modalResult = ModalResult::Cancel; break;
    case ButtonKind::Abort: modalResult = ModalResult::Abort; break;
    case ButtonKind::Custom: break;
  }
}

void Button::Click() {
  if (Form* form = ParentForm(); form && form->IsModal() && modalResult != ModalResult::None)
    form->SetModalResult(modalResult);
  if (OnClick) OnClick(*this);
}

CheckBox::CheckBox(std::string name, Control* parent, Rect bounds, int tabOrder,
                   std::string caption)
    : Control(ControlKind::CheckBox, std::move(name), parent, bounds, tabOrder) {
  SetCaption(std::move(caption));
}

void CheckBox::SetChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  Notify(Prop::Checked);
  if (OnClick) OnClick(*this);
}

RadioButton::RadioButton(std::string name, Control* parent, Rect bounds, int tabOrder,
                         std::string caption)
    : Control(ControlKind::RadioButton, std::move(name), parent, bounds, tabOrder) {
  SetCaption(std::move(caption));
}

void RadioButton::SetChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  if (checked && Parent()) {
    for (Control* sibling : Parent()->Children()) {
      if (sibling == this || sibling->kind() != ControlKind::RadioButton) continue;
      auto* rb = static_cast<RadioButton*>(sibling);
      if (rb->checked_) {
        rb->checked_ = false;
        rb->Notify(Prop::Checked);
      }
    }
  }
  Notify(Prop::Checked);
  if (checked && OnClick) OnClick(*this);
}

bool RadioButton::TakesGroupTabStop() const {
  if (!Usable()) return false;
  if (!Parent()) return true;
  // The checked button that takes input, else the first in tab order that does.
  const RadioButton* first = nullptr;
  for (const Control* sibling : Parent()->Children()) {
    if (sibling->kind() != ControlKind::RadioButton || !sibling->Usable()) continue;
    const auto* rb = static_cast<const RadioButton*>(sibling);
    if (rb->checked_) return rb == this;
    if (!first || rb->TabOrder() < first->TabOrder()) first = rb;
  }
  return first == this;
}

DateTimePicker::DateTimePicker(std::string name, Control* parent, Rect bounds, int tabOrder,
                               PickerKind kind, std::string format)
    : Control(ControlKind::DateTimePicker, std::move(name), parent, bounds, tabOrder),
      pickerKind_(kind),
      format_(std::move(format)) {}

void DateTimePicker::SetFormat(std::string format) {
  if (format == format_) return;
  format_ = std::move(format);
  Notify(Prop::Format);
}

TDateTime DateTimePicker::MinValue() { return EncodeDateTime(1752, 9, 14); }
TDateTime DateTimePicker::MaxValue() { return EncodeDateTime(9999, 12, 31); }

namespace {
TDateTime InPickerRange(TDateTime value) {
  if (ToMilliseconds(value) < ToMilliseconds(DateTimePicker::MinValue()))
    return DateTimePicker::MinValue();
  if (ToMilliseconds(value) > ToMilliseconds(DateTimePicker::MaxValue()))
    return DateTimePicker::MaxValue();
  return value;
}
}  // namespace

void DateTimePicker::SetValue(TDateTime value) {
  value_ = InPickerRange(value);
  Notify(Prop::Value);
}

void DateTimePicker::SetTime(TDateTime timeOfDay) {
  const TDateTime next = DateOf(value_) + TimeOf(timeOfDay);
  if (ToMilliseconds(next) == ToMilliseconds(value_)) return;
  SetValue(next);
}

void DateTimePicker::UserEdit(TDateTime shown) {
  const SystemTime was = DecodeDateTime(value_);
  const SystemTime now = DecodeDateTime(shown);
  SystemTime next = was;
  if (pickerKind_ == PickerKind::Date) {
    next.wYear = now.wYear;
    next.wMonth = now.wMonth;
    next.wDay = now.wDay;
  } else {
    next.wHour = now.wHour;
    next.wMinute = now.wMinute;
    if (format_.find('s') != std::string::npos) next.wSecond = now.wSecond;
  }
  value_ = InPickerRange(SystemTimeToDateTime(next));
  if (OnChange) OnChange(*this);
}

Edit::Edit(std::string name, Control* parent, Rect bounds, int tabOrder, std::string text)
    : Control(ControlKind::Edit, std::move(name), parent, bounds, tabOrder) {
  SetCaption(std::move(text));
}

void Edit::UserText(std::string text) {
  ControlObserver* saved = observer;
  observer = nullptr;
  SetCaption(std::move(text));
  observer = saved;
}

ComboBox::ComboBox(std::string name, Control* parent, Rect bounds, int tabOrder,
                   std::vector<std::string> items)
    : Control(ControlKind::ComboBox, std::move(name), parent, bounds, tabOrder),
      items_(std::move(items)) {}

void ComboBox::SetItemIndex(int index) {
  if (index < -1 || index >= static_cast<int>(items_.size())) index = -1;
  if (index == itemIndex_) return;
  itemIndex_ = index;
  Notify(Prop::ItemIndex);
}

void ComboBox::SetItems(std::vector<std::string> items) {
  items_ = std::move(items);
  itemIndex_ = -1;
  Notify(Prop::Items);
}

void ComboBox::UserSelect(int index) {
  if (index < -1 || index >= static_cast<int>(items_.size())) return;
  itemIndex_ = index;
  if (OnChange) OnChange(*this);
}

Image::Image(std::string name, Control* parent, Rect bounds)
    : Control(ControlKind::Image, std::move(name), parent, bounds, -1) {}

MenuItem* PopupMenu::Find(const std::string& name) {
  for (auto& item : Items)
    if (item.Name == name) return &item;
  return nullptr;
}

void PopupMenu::Click(MenuItem& item) {
  if (item.OnClick) item.OnClick(item);
}

void Timer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (observer) observer(*this);
}

void Timer::Tick() {
  if (enabled_ && OnTimer) OnTimer();
}

void ForEachControl(Control& root, const std::function<void(Control&)>& fn) {
  std::vector<Control*> kids = root.Children();
  std::stable_sort(kids.begin(), kids.end(),
                   [](Control* a, Control* b) { return a->TabOrder() < b->TabOrder(); });
  for (Control* c : kids) {
    fn(*c);
    ForEachControl(*c, fn);
  }
}

Control* FindControl(Control& root, const std::string& name) {
  Control* found = nullptr;
  ForEachControl(root, [&](Control& c) {
    if (!found && c.Name() == name) found = &c;
  });
  return found;
}

}  // namespace nocturo::ui
