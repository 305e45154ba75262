// "Code-Tafeln": one page per code, drawn from the core's tables. On the
// pages of the four picture families every sign is a key: a click (or Enter
// or Space on the focused sign) hands its character to onSign.
#pragma once

#include <QWidget>
#include <functional>

class QTabWidget;

class TCodeTables : public QWidget {
    Q_OBJECT
public:
    explicit TCodeTables(QWidget* parent = nullptr);

    void onSign(std::function<void(char)> handler) { onSign_ = std::move(handler); }
    QTabWidget* pages() const { return pages_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* signPage(int family);
    void signClicked(char c);

    QTabWidget* pages_ = nullptr;
    std::function<void(char)> onSign_;
};
