// SPDX-License-Identifier: GPL-3.0-or-later
// The stations heard, twice: as the waterfall shows them and as a list a
// screen reader reads ("Gehörte Sender": "712 Hz · 22 WpM", the station read
// marked "wird gelesen"). Picking one in either, by mouse or keys, picks it
// in the other too and is reported once; the owner then reads that station
// and shows the stations again with it marked.
#pragma once

#include <QListWidget>
#include <QWidget>
#include <vector>

#include "sound/Waterfall.h"

class QLabel;

class StationList : public QListWidget {
    Q_OBJECT
public:
    explicit StationList(QWidget* parent = nullptr);
    // Shows the stations (in the order given) with `reading` marked and
    // current. Entries that stay are changed in place, so that a screen
    // reader keeps its place.
    void showStations(const std::vector<Waterfall::Station>& stations, int reading);
    static QString entry(const Waterfall::Station& station, bool reading);
    // The station of the current entry, 0 for none.
    int currentStation() const;

signals:
    // A station chosen by the user (not by showStations).
    void stationPicked(int id);

private:
    void select(int id);
    bool updating_ = false;
};

class StationPicker : public QWidget {
    Q_OBJECT
public:
    explicit StationPicker(QWidget* parent = nullptr);
    // Shows the stations, ordered by tone, with `reading` marked.
    void showStations(const std::vector<Waterfall::Station>& stations, int reading);

    Waterfall* Spectrum = nullptr;
    QLabel* StationsLabel = nullptr;  // "Gehörte Sender:"
    StationList* Stations = nullptr;

signals:
    void stationPicked(int id);
};
