// SPDX-License-Identifier: GPL-3.0-or-later
// "Code-Tafeln": one page per code, drawn from the core's tables. On the
// pages of the four picture families every sign is a key: a click (or Enter
// or Space on the focused sign) hands its character to onSign. "Drucken…"
// prints the page shown; "Schließen" and Escape close the window.
#pragma once

#include <QWidget>
#include <functional>

class QPrinter;
class QPushButton;
class QTabWidget;

class TCodeTables : public QWidget {
    Q_OBJECT
public:
    explicit TCodeTables(QWidget* parent = nullptr);

    void onSign(std::function<void(char)> handler) { onSign_ = std::move(handler); }
    QTabWidget* pages() const { return pages_; }
    QPushButton* printButton() const { return print_; }
    QPushButton* closeButton() const { return close_; }

    // Prints the page shown: a picture family as a sheet of its signs, each
    // labelled (the worksheet printing of "Pictavo"), a table as a table.
    void PrintPage();
    // The table of a text page as HTML, for printing; empty on a sign page.
    QString pageHtml(int index) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* signPage(int family);
    void signClicked(char c);

    QTabWidget* pages_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* close_ = nullptr;
    std::function<void(char)> onSign_;
};
