#pragma once
// "Check Phone Number": the number of one phone kind split into its area
// code and local number, put together again on OK.

#include <QDialog>

#include <functional>

class QLineEdit;

namespace velmora {

class TFrmCheckPhoneNumber : public QDialog {
    Q_OBJECT
public:
    // kindLabel: the phone kind and a colon, "Business:".
    TFrmCheckPhoneNumber(const QString& kindLabel, const QString& localNumber, QWidget* parent = nullptr);

    QLineEdit* areaCodeEdit() const { return m_areaCode; }
    QLineEdit* localNumberEdit() const { return m_localNumber; }
    // "(area) local", or the local number alone.
    QString number() const;

    // Shows it modally; tests answer it through the hook instead.
    int run();
    using RunHook = std::function<int(TFrmCheckPhoneNumber&)>;
    static void setRunHook(RunHook hook);

private:
    QLineEdit* m_areaCode = nullptr;
    QLineEdit* m_localNumber = nullptr;
};

} // namespace velmora
