// A database named on a command line: what each form of the argument stands for, how it takes the place of
// the model's own connection, and how it reads for a user (never with its password).

#include "DatabaseAddress.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using data::DatabaseAddress;

namespace
{

// A model's connection as the model file and the directory service leave it.
QVariantMap modelConnection()
{
    return {{"URL", "sqlite:///${LOCAVIA_DATA}/locavia.db"},
            {"serverId", "locavia.db"},
            {"solmaURL", "sqlite:///ailleurs/solma.db"},
            {"username", "modele"},
            {"password", "secret"},
            {"modelId", "LOCAVIA"}};
}

} // namespace

class TestDatabaseAddress : public QObject
{
    Q_OBJECT

private slots:
    void fromArgument_data();
    void fromArgument();
    void appliedReplacesTheModelsDatabase_data();
    void appliedReplacesTheModelsDatabase();
    void describe_data();
    void describe();
};

void TestDatabaseAddress::fromArgument_data()
{
    QTest::addColumn<QString>("argument"); // %1: a temporary folder, the current directory
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("serverId");

    QTest::newRow("folder") << "%1/base"
                            << "sqlite://%1/base/locavia.db"
                            << "%1/base/locavia.db";
    QTest::newRow("folder with a final slash") << "%1/base/"
                                               << "sqlite://%1/base/locavia.db"
                                               << "%1/base/locavia.db";
    QTest::newRow("inventory file") << "%1/base/locavia.db"
                                    << "sqlite://%1/base/locavia.db"
                                    << "%1/base/locavia.db";
    QTest::newRow("other file name") << "%1/base/copie.db"
                                     << "sqlite://%1/base/copie.db"
                                     << "%1/base/copie.db";
    // A folder that does not exist is still a folder: opening it says what is missing.
    QTest::newRow("missing folder") << "%1/absent"
                                    << "sqlite://%1/absent/locavia.db"
                                    << "%1/absent/locavia.db";
    QTest::newRow("relative folder") << "base"
                                     << "sqlite://%1/base/locavia.db"
                                     << "%1/base/locavia.db";
    QTest::newRow("surrounding spaces") << "  %1/base  "
                                        << "sqlite://%1/base/locavia.db"
                                        << "%1/base/locavia.db";
    QTest::newRow("server") << "postgresql://locavia@db.example:5433/inventaire"
                            << "postgresql://locavia@db.example:5433/inventaire"
                            << "postgresql://locavia@db.example:5433/inventaire";
    QTest::newRow("server with a password") << "postgres://locavia:secret@db.example/inventaire"
                                            << "postgres://locavia:secret@db.example/inventaire"
                                            << "postgres://locavia@db.example/inventaire";
    // Whatever else has a scheme goes to the adaptors as it is; they refuse it with their own message.
    QTest::newRow("unknown scheme") << "mysql://db.example/inventaire"
                                    << "mysql://db.example/inventaire"
                                    << "mysql://db.example/inventaire";
    QTest::newRow("empty") << "   "
                           << ""
                           << "";
}

void TestDatabaseAddress::fromArgument()
{
    QFETCH(QString, argument);
    QFETCH(QString, url);
    QFETCH(QString, serverId);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("base")));
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    const QString root = QDir::current().absolutePath();
    const QVariantMap address = DatabaseAddress::fromArgument(argument.arg(root));
    QVERIFY(QDir::setCurrent(previous));

    if (url.isEmpty()) {
        QVERIFY(address.isEmpty());
        return;
    }
    QCOMPARE(address.value(QStringLiteral("URL")).toString(), url.arg(root));
    QCOMPARE(address.value(QStringLiteral("serverId")).toString(), serverId.arg(root));
}

void TestDatabaseAddress::appliedReplacesTheModelsDatabase_data()
{
    QTest::addColumn<QVariantMap>("address");
    QTest::addColumn<QVariantMap>("expected");

    // The named database's own solma.db and account replace the model's.
    QTest::newRow("embedded") << QVariantMap{{"URL", "sqlite:///srv/base/locavia.db"},
                                             {"serverId", "/srv/base/locavia.db"}}
                              << QVariantMap{{"URL", "sqlite:///srv/base/locavia.db"},
                                             {"serverId", "/srv/base/locavia.db"},
                                             {"modelId", "LOCAVIA"}};
    QTest::newRow("server") << QVariantMap{{"URL", "postgresql://u@h/b"}, {"serverId", "postgresql://u@h/b"}}
                            << QVariantMap{{"URL", "postgresql://u@h/b"},
                                           {"serverId", "postgresql://u@h/b"},
                                           {"modelId", "LOCAVIA"}};
    QTest::newRow("none named") << QVariantMap() << modelConnection();
}

void TestDatabaseAddress::appliedReplacesTheModelsDatabase()
{
    QFETCH(QVariantMap, address);
    QFETCH(QVariantMap, expected);
    QCOMPARE(DatabaseAddress::applied(modelConnection(), address), expected);
}

void TestDatabaseAddress::describe_data()
{
    QTest::addColumn<QVariantMap>("connection");
    QTest::addColumn<QString>("expected");
    QTest::newRow("embedded") << QVariantMap{{"URL", "sqlite:///srv/base/locavia.db"}}
                              << "/srv/base/locavia.db";
    QTest::newRow("server, account in the address")
        << QVariantMap{{"URL", "postgresql://u:motdepasse@h:5432/b"}, {"password", "autre"}}
        << "postgresql://u@h:5432/b";
    QTest::newRow("server, account in the dictionary")
        << QVariantMap{{"URL", "postgresql://h/b"}, {"userName", "tav"}, {"password", "secret"}}
        << "postgresql://tav@h/b";
}

void TestDatabaseAddress::describe()
{
    QFETCH(QVariantMap, connection);
    QFETCH(QString, expected);
    const QString text = DatabaseAddress::describe(connection);
    QCOMPARE(text, expected);
    QVERIFY(!text.contains(QLatin1String("secret")) && !text.contains(QLatin1String("motdepasse")));
}

QTEST_GUILESS_MAIN(TestDatabaseAddress)
#include "tst_DatabaseAddress.moc"
