#ifndef UDDCATALOG_H
#define UDDCATALOG_H

#include <QtCore/QString>
#include <QtCore/QVector>
#include <QtCore/QtGlobal>

#include <array>

// The user-defined-data items of one edition of the program: for every one-byte item id its
// display name, its size inside a packet, whether the edition offers it and its category.
// Sizes and names do not depend on the edition; availability does.
class UddCatalog
{
public:
    // The nine categories in their id order.
    enum Category { Time, Orientation, Motion, Sensors, Gnss, Status, Aiding, Waves, AirData,
                    CategoryCount };

    // Ids 0 to 143 are known; every id above is in no category.
    static constexpr int kIdCount = 144;

    explicit UddCatalog(quint8 programType);

    quint8 programType() const { return m_programType; }

    // 0 for an id outside the catalogue, for id 0 and for the filler ids.
    quint8 itemSize(quint8 id) const;
    // "Not available" for an id outside the catalogue; id 0 and the fillers are "Reserved".
    QString itemName(quint8 id) const;
    // The smallest id whose name equals the text exactly; -1 when none does.
    int itemId(const QString &name) const;
    bool isAvailable(quint8 id) const;

    QVector<quint8> timeItems() const { return categoryItems(Time); }
    QVector<quint8> orientationItems() const { return categoryItems(Orientation); }
    QVector<quint8> motionItems() const { return categoryItems(Motion); }
    QVector<quint8> sensorItems() const { return categoryItems(Sensors); }
    QVector<quint8> gnssItems() const { return categoryItems(Gnss); }
    QVector<quint8> statusItems() const { return categoryItems(Status); }
    QVector<quint8> aidingItems() const { return categoryItems(Aiding); }
    QVector<quint8> waveItems() const { return categoryItems(Waves); }
    QVector<quint8> airDataItems() const { return categoryItems(AirData); }

    // The available ids of a category, ascending.
    QVector<quint8> categoryItems(Category category) const;

    // First and last id of a category.
    static quint8 firstId(Category category);
    static quint8 lastId(Category category);
    // The category of an id, or CategoryCount for id 0 and ids outside every range.
    static Category categoryOf(quint8 id);
    // The packet size of an id without building a catalogue (the same for every edition).
    static quint8 sizeOf(quint8 id);

private:
    struct Entry
    {
        QString name;
        quint8 size = 0;
        bool available = false;
    };

    quint8 m_programType;
    std::array<Entry, kIdCount> m_entries;
};

#endif // UDDCATALOG_H
