#include <QCoreApplication>

#include <gtest/gtest.h>

#include "support/tempdir.h"

// The document's recovery copy runs on the application's event loop.
int main(int argc, char* argv[])
{
    QCoreApplication::setApplicationName(QStringLiteral("nubric"));
    // Recovery copies go to a data folder of this run's own, never the user's.
    const nubric::test::TempDir data;
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(data.path().string()));
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
