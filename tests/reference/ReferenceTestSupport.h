#pragma once

#include "DbHelpers.h"
#include "FrameworkFiles.h"
#include "PgFixture.h"
#include "PortalModule.h"
#include "Query.h"
#include "RefusedUpdate.h"
#include "Session.h"
#include "SharedQueries.h"
#include "TdmMain.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

// The widget application of the test program (WidgetTestApp.cpp).
inline QApplication& referenceTestApp()
{
    return *qobject_cast<QApplication*>(QCoreApplication::instance());
}

// The signed-in module with the emitent list open.
class SignedInModule : public PortalModule
{
public:
    SignedInModule()
    {
        db::Query* emitents = dm->queries().oqEmitentSelect;
        emitents->setParam(QString::fromLatin1(SharedQueries::EmitentSelect::kAllEmitentParam), 1);
        emitents->setParam(QString::fromLatin1(SharedQueries::EmitentSelect::kManagerParam), -1);
        emitents->open();
    }

    // The emitent whose service points and transaction types the windows show (as the work area
    // sets it).
    void setEmitent(int emitentId)
    {
        for (db::Query* q : {dm->queries().oquPOSes, dm->queries().oquTrnTypes}) {
            q->close();
            q->setParam(QString::fromLatin1(SharedQueries::EmitentData::kEmitentParam), emitentId);
        }
    }
};

inline QString adminValue(const QString& sql)
{
    return PgFixture::instance().adminQuery(sql);
}
