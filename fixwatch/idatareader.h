#pragma once

#include <QByteArray>
#include <QObject>

namespace fixwatch {

// A source of byte chunks for the message parsers.
class IDataReader : public QObject
{
    Q_OBJECT
public:
    explicit IDataReader(QObject *parent = nullptr);
    ~IDataReader() override;

signals:
    void dataIsRead(QByteArray data);
};

} // namespace fixwatch
