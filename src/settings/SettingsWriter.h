#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

class TdmMain;

// What the settings window stores, gathered from its pages and written as one transaction: the keys
// in the order of the key table, then the letter templates in the order given, then the order of
// service points on the web. On a failure nothing is stored and the error is passed on.
class SettingsWriter
{
public:
    explicit SettingsWriter(TdmMain& dm) : mDm(dm) {}

    void setKey(const QString& key, const QString& value);
    void addTemplate(int id, int langId, const QByteArray& header, const QByteArray& message);
    // Service points on the web: 0 by number, 1 by name.
    void setPosSort(int sort) { mPosSort = sort; }

    void write();

private:
    struct Template
    {
        int id;
        int langId;
        QByteArray header;
        QByteArray message;
    };

    TdmMain& mDm;
    QHash<QString, QString> mKeys;
    QList<Template> mTemplates;
    std::optional<int> mPosSort;
};
