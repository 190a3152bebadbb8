#include "widgets/Accessibility.h"

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <mutex>

#include "widgets/FlatControls.h"
#include "widgets/TSlider.h"

namespace dazur::widgets {

// A friend of TSlider: a value set through here is a user's action, raising OnChange.
class TSliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit TSliderAccessible(TSlider* slider) : QAccessibleWidget(slider, QAccessible::Slider) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return QString::number(Slider()->Value());
    return QAccessibleWidget::text(t);
  }

  QVariant currentValue() const override { return Slider()->Value(); }
  void setCurrentValue(const QVariant& value) override { Slider()->UserSetValue(value.toInt()); }
  QVariant maximumValue() const override { return Slider()->Max(); }
  QVariant minimumValue() const override { return Slider()->Min(); }
  QVariant minimumStepSize() const override { return 1; }

 private:
  TSlider* Slider() const { return static_cast<TSlider*>(widget()); }
};

namespace {

// Read as "<caption>: <shown text>", so that the value is heard with its meaning; QLabel tells
// assistive technology of each new text because the label carries no fixed name.
class TValueLabelAccessible : public QAccessibleWidget {
 public:
  explicit TValueLabelAccessible(TValueLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}
  QString text(QAccessible::Text t) const override {
    const auto* label = static_cast<const TValueLabel*>(widget());
    switch (t) {
      case QAccessible::Name: return label->CaptionText() + ": " + label->text();
      case QAccessible::Value: return label->text();
      default: return QAccessibleWidget::text(t);
    }
  }
};

QAccessibleInterface* Factory(const QString& className, QObject* object) {
  if (className == QLatin1String(TSlider::staticMetaObject.className())) {
    return new TSliderAccessible(static_cast<TSlider*>(object));
  }
  if (className == QLatin1String(TValueLabel::staticMetaObject.className())) {
    return new TValueLabelAccessible(static_cast<TValueLabel*>(object));
  }
  return nullptr;
}

}  // namespace

void InstallAccessibility() {
  static std::once_flag installed;
  std::call_once(installed, [] { QAccessible::installFactory(&Factory); });
}

}  // namespace dazur::widgets
