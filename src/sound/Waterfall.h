// SPDX-License-Identifier: GPL-3.0-or-later
// The waterfall of the listening windows: the spectrum from 0 to 3 kHz over
// time, frequency across and time flowing downwards (the newest line at the
// top), each level a colour from a dark ground to pale yellow. Above it the
// stations found, each a mark at its tone with its tone written beside it
// ("712 Hz"), the one read highlighted; below it a scale in Hz.
//
// A click near a station's trace or on its mark picks it; so do the arrow
// keys Left and Right (the neighbouring station), Home and End. The
// widget's accessible description names the station picked ("Sender
// 712 Hz, 22 WpM").
//
// The lines are kept in a store of fixed size (WaterfallLines): live, a
// ring of the latest lines; for a recording, the whole of it fitted into
// the store's height by merging neighbouring lines (their maximum) each
// time it is full, so that memory stays the same for any length. The store
// has no Qt in it, so that a reading thread can fill one and hand it over.
#pragma once

#include <QImage>
#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <vector>

class QTimer;

class WaterfallLines {
public:
    enum class Mode {
        Live,       // the latest lines, the oldest dropped
        WholeFile,  // everything, ever more lines merged into one
    };
    // Columns across 0 to kTopHz, lines kept.
    static constexpr int kColumns = 256;
    static constexpr int kLines = 512;
    static constexpr double kTopHz = 3000;

    explicit WaterfallLines(Mode mode = Mode::Live, int rowsPerLine = 1);

    Mode mode() const { return mode_; }
    // Takes a row of levels (dB, bin k centred at k * binHz). Live, each
    // `rowsPerLine` rows make one line (their maximum); for a whole file
    // one line holds ever more rows.
    void addRow(const float* db, std::size_t bins, double binHz);
    // Lines written (at most kLines), rows taken in all, and rows per line.
    int lines() const { return lines_; }
    std::uint64_t rows() const { return rows_; }
    int rowsPerLine() const { return span_; }
    // The colour index (0 to 255) of column `x` in the line `age` lines
    // before the newest (0: the newest).
    std::uint8_t at(int age, int x) const { return levels_[index(age) * kColumns + static_cast<std::size_t>(x)]; }
    // Where the line `age` lines before the newest lies in storage (a row
    // of kColumns levels): live a ring with the newest at head, older ones
    // after it; a whole file from the bottom up, the newest at the top.
    int index(int age) const;
    const std::uint8_t* line(int storageRow) const {
        return levels_.data() + static_cast<std::size_t>(storageRow) * kColumns;
    }
    // Lines written in all, and times the lines were merged: what a view
    // must colour anew.
    std::uint64_t written() const { return written_; }
    int merges() const { return merges_; }
    // A whole file's last rows, fewer than a line, into a line of their own.
    void flush();

private:
    void commit();
    void columnsFor(std::size_t bins, double binHz);

    Mode mode_;
    int span_;
    // Live: the newest line is at `head_`, older ones below it (a ring).
    // Whole file: line i (from the start) at i.
    std::vector<std::uint8_t> levels_;
    std::vector<std::uint8_t> pending_;
    int pendingRows_ = 0;
    int head_ = 0;
    int lines_ = 0;
    std::uint64_t rows_ = 0;
    std::uint64_t written_ = 0;
    int merges_ = 0;
    // The noise floor followed (dB), so that the colours fit the recording.
    double floor_ = 0;
    bool floorSet_ = false;
    std::vector<float> sorted_;
    // Each column's bin below it and the weight of the bin above.
    std::size_t columnBins_ = 0;
    double columnBinHz_ = 0;
    std::vector<std::size_t> columnBin_;
    std::vector<float> columnWeight_;
};

class Waterfall : public QWidget {
    Q_OBJECT
public:
    struct Station {
        int id = 0;
        double toneHz = 0;
        double wpm = 0;  // 0 until measured
        bool active = false;
    };

    explicit Waterfall(QWidget* parent = nullptr);

    void addRow(const float* db, std::size_t bins, double binHz);
    // Replaces the lines, e.g. by those a reading thread gathered.
    void setLines(WaterfallLines lines);
    const WaterfallLines& lines() const { return lines_; }

    void setStations(const std::vector<Station>& stations);
    const std::vector<Station>& stations() const { return stations_; }
    // The station highlighted (0: none); does not emit stationPicked.
    void setSelected(int id);
    int selected() const { return selected_; }

    // Where the spectrum is drawn, and the x of a frequency in it.
    QRect plotRect() const;
    int xOf(double hz) const;
    // The colour of a level index, and of the marks over the spectrum.
    static QColor levelColour(int index);
    static QColor markColour() { return {0x00, 0xE5, 0xFF}; }
    // "Sender 712 Hz, 22 WpM" (the speed only once measured).
    static QString describe(const Station& station);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // A station picked by a click or a key.
    void stationPicked(int id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void pick(int id);
    void describeSelected();
    void scheduleUpdate();
    void paintLines(QPainter& p, const QRect& plot);
    int headerHeight() const;
    int scaleHeight() const;

    WaterfallLines lines_;
    QImage image_;  // the lines' colours, kept in step with lines_
    std::uint64_t imageWritten_ = 0;
    int imageMerges_ = -1;
    std::vector<Station> stations_;
    int selected_ = 0;
    QTimer* repaint_;
};
