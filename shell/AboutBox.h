#pragma once
// Help > About: the modal IDD_ABOUT box with the program icon, the product's
// notices, the version and the maker's contact line. It closes only through OK
// or Enter.

#include <QDialog>

class QLabel;

constexpr int ProgramIconId = 153;
constexpr int IDC_ABOUT_NOTICES = 1004;
constexpr int IDC_ABOUT_TERMS = 1188;
constexpr int IDC_ABOUT_PRODUCT = 1251;
constexpr int IDC_ABOUT_VERSION = 2018;

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* owner);
    // The text of field 1004, 1188, 1251 or 2018.
    QString field(int id) const;

public slots:
    void reject() override;  // Escape and the close box leave the box open

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

// Runs the box, owned by the frame; 1 when it ended.
int ShowAboutBox();
