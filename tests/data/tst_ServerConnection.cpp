// The server adaptor's own rules: how a connection dictionary becomes libpq's parameters, how raw queries and
// procedure calls are written, and what the user reads when the server is down, refuses the login, does not
// answer or drops the connection; a call refused inside a transaction keeps what the transaction did, a
// transaction the server aborted is never reported as committed, and each call costs the round trips it
// should.

#include "EOException.h"
#include "EOModelGroup.h"
#include "EOPostgreSQLAdaptor.h"
#include "EOPostgreSQLConnection.h"
#include "EOStoredProcedure.h"
#include "TestDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTest>
#include <QUrl>
#include <libpq-fe.h>

using eo::EOException;
using eo::EOPostgreSQLAdaptor;
using eo::EOPostgreSQLConnection;

namespace
{

QByteArray keyword(const EOPostgreSQLConnection::Parameters &parameters, const QByteArray &name)
{
    for (const auto &[key, value] : parameters.keywords) {
        if (key == name)
            return value;
    }
    return QByteArray("<absent>");
}

// The server's database of the fixture, with another user, password, port or database.
QVariantMap variant(const QVariantMap &dictionary, const std::function<void(QUrl &)> &change)
{
    QUrl url(dictionary.value(QStringLiteral("URL")).toString());
    change(url);
    QVariantMap result = dictionary;
    result.insert(QStringLiteral("URL"), url.toString());
    return result;
}

// A port of the loopback interface on which nothing listens.
int closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const int port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace

class TestServerConnection : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> db;

    EOPostgreSQLAdaptor &adaptor() const
    {
        return *static_cast<EOPostgreSQLAdaptor *>(db->dataBus().dataBusAdaptor());
    }

    // Ends the data bus's session from another connection, as an administrator or a server restart would.
    void terminateDataBusSession()
    {
        const int pid = PQbackendPID(adaptor().handle());
        const auto parameters = EOPostgreSQLConnection::parametersForDictionary(db->connectionDictionary());
        const EOPostgreSQLConnection::Handle other = EOPostgreSQLConnection::connect(parameters);
        EOPostgreSQLConnection::execute(other.get(), parameters,
                                        QStringLiteral("SELECT pg_terminate_backend(%1, 5000)").arg(pid));
    }

    // Opens a data bus on a connection dictionary and fetches; answers the error the fetch raised.
    static std::optional<EOException> fetchError(const QVariantMap &dictionary, qint64 *elapsed = nullptr)
    {
        eo::EOModel &model = *eo::EOModelGroup::defaultGroup().modelNamed(QStringLiteral("Locavia"));
        const QVariantMap kept = model.connectionDictionary();
        model.setConnectionDictionary(dictionary);
        std::optional<EOException> error;
        QElapsedTimer timer;
        timer.start();
        try {
            eo::EOEditingContext context(eo::EOModelGroup::defaultGroup());
            data::KORDataBusOC bus;
            bus.initDataBusWithModel(model.name(), &context);
            bus.fetchArray(QStringLiteral("TypeSalle"), eo::EOQualifierPtr(), {});
        } catch (const EOException &exception) {
            error = exception;
        }
        if (elapsed)
            *elapsed = timer.elapsed();
        model.setConnectionDictionary(kept);
        return error;
    }

private slots:
    void init()
    {
        db.reset();
        if (QString::fromLatin1(QTest::currentTestFunction()).startsWith(QLatin1String("written")))
            return; // what needs no server
        LOCAVIA_REQUIRE_BACKEND(TestDatabase::Backend::PostgreSQL);
        db = std::make_unique<TestDatabase>(TestDatabase::Backend::PostgreSQL);
        QVERIFY2(db->isValid(), qPrintable(db->error()));
    }
    void cleanup() { db.reset(); }

    void writtenParametersFromTheDictionary()
    {
        const auto fromUrl = EOPostgreSQLConnection::parametersForDictionary(
            {{"URL", "postgresql://alice:s%40cret@srv.example:5433/inventaire?sslmode=require"},
             {"username", ""},
             {"password", ""},
             {"searchPath", "locavia, solma"},
             {"applicationName", "Locavia"}});
        QCOMPARE(keyword(fromUrl, "host"), QByteArray("srv.example"));
        QCOMPARE(keyword(fromUrl, "port"), QByteArray("5433"));
        QCOMPARE(keyword(fromUrl, "dbname"), QByteArray("inventaire"));
        QCOMPARE(keyword(fromUrl, "user"), QByteArray("alice"));
        QCOMPARE(keyword(fromUrl, "password"), QByteArray("s@cret"));
        QCOMPARE(keyword(fromUrl, "sslmode"), QByteArray("require"));
        QCOMPARE(keyword(fromUrl, "connect_timeout"), QByteArray("5"));
        QCOMPARE(keyword(fromUrl, "client_encoding"), QByteArray("UTF8"));
        QVERIFY(keyword(fromUrl, "options").contains("search_path=locavia,solma "));
        QCOMPARE(fromUrl.schema, QStringLiteral("locavia"));
        QCOMPARE(keyword(fromUrl, "application_name"), QByteArray("Locavia"));
        QCOMPARE(EOPostgreSQLConnection::describe(fromUrl),
                 QStringLiteral("« srv.example:5433/inventaire »"));

        // The dictionary's user and password win over the URL's; the program's own settings cannot be
        // replaced by the URL.
        const auto fromDictionary = EOPostgreSQLConnection::parametersForDictionary(
            {{"URL", "postgres://alice@srv/inv?client_encoding=LATIN1&connect_timeout=9"},
             {"userName", "bob"},
             {"password", "mot de passe"},
             {"connectTimeout", "2"}});
        QCOMPARE(keyword(fromDictionary, "user"), QByteArray("bob"));
        QCOMPARE(keyword(fromDictionary, "password"), QByteArray("mot de passe"));
        QCOMPARE(keyword(fromDictionary, "connect_timeout"), QByteArray("2"));
        QCOMPARE(keyword(fromDictionary, "client_encoding"), QByteArray("UTF8"));
        QCOMPARE(keyword(fromDictionary, "port"), QByteArray("<absent>"));
        // Without a search path, the server's own; without a name, none.
        QVERIFY(!keyword(fromDictionary, "options").contains("search_path"));
        QCOMPARE(fromDictionary.schema, QString());
        QCOMPARE(keyword(fromDictionary, "application_name"), QByteArray("<absent>"));
        QCOMPARE(fromDictionary.server, QStringLiteral("srv:5432"));
        // Each keyword once: libpq would otherwise take whichever comes last.
        QSet<QByteArray> seen;
        for (const auto &pair : fromDictionary.keywords)
            QVERIFY2(!seen.contains(pair.first) && (seen.insert(pair.first), true), pair.first.constData());
    }

    void writtenParametersRefuseWhatIsNotADatabase_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("searchPath");
        QTest::addColumn<QString>("named"); // what the message must quote
        QTest::newRow("no database") << "postgresql://srv:5432/"
                                     << ""
                                     << "postgresql://srv:5432/";
        QTest::newRow("a path, not a database") << "postgresql://srv/a/b"
                                                << ""
                                                << "postgresql://srv/a/b";
        QTest::newRow("another kind") << "mysql://srv/inv"
                                      << ""
                                      << "mysql://srv/inv";
        QTest::newRow("not a URL") << "postgresql://srv:port/inv"
                                   << ""
                                   << "postgresql://srv:port/inv";
        // The search path goes into the connection's options: nothing but schema names gets there.
        QTest::newRow("an option slipped into the search path") << "postgresql://srv/inv"
                                                                << "locavia -c statement_timeout=0"
                                                                << "locavia -c statement_timeout=0";
        QTest::newRow("a quoted schema") << "postgresql://srv/inv"
                                         << "\"Locavia\""
                                         << "\"Locavia\"";
    }
    void writtenParametersRefuseWhatIsNotADatabase()
    {
        QFETCH(QString, url);
        QFETCH(QString, searchPath);
        QFETCH(QString, named);
        try {
            EOPostgreSQLConnection::parametersForDictionary({{"URL", url}, {"searchPath", searchPath}});
            QFAIL("an address without a database must be refused");
        } catch (const EOException &error) {
            QCOMPARE(error.kind(), EOException::Kind::Connection);
            QVERIFY2(error.message().contains(named), qPrintable(error.message()));
        }
    }

    void writtenPlaceholdersAndCalls()
    {
        QCOMPARE(
            EOPostgreSQLAdaptor::numberedPlaceholders(
                "select a from t where k = ? and b = '?''?' and \"c?\" = ? -- ?\n and d = ? /* ? */"),
            QStringLiteral("select a from t where k = $1 and b = '?''?' and \"c?\" = $2 -- ?\n and d = $3 "
                           "/* ? */"));
        eo::EOStoredProcedure procedure;
        procedure.name = QStringLiteral("insSalle");
        procedure.externalName = QStringLiteral("insSalle");
        QCOMPARE(EOPostgreSQLAdaptor::procedureCall(procedure, {"insCLocal", "salEtage"}, "locavia"),
                 QStringLiteral("SELECT * FROM locavia.inssalle(insclocal => $1, saletage => $2)"));
        QCOMPARE(EOPostgreSQLAdaptor::procedureCall(procedure, {}, QString()),
                 QStringLiteral("SELECT * FROM inssalle()"));
        QVERIFY_THROWS_EXCEPTION(EOException, EOPostgreSQLAdaptor::procedureCall(
                                                  procedure, {"salEtage) ; DROP TABLE x; --"}, "locavia"));
        procedure.externalName = QStringLiteral("ins\"Salle");
        QVERIFY_THROWS_EXCEPTION(EOException, EOPostgreSQLAdaptor::procedureCall(procedure, {}, "locavia"));
    }

    void serverDownIsSaidAtOnce()
    {
        qint64 elapsed = 0;
        const auto error = fetchError(
            variant(db->connectionDictionary(), [](QUrl &url) { url.setPort(closedPort()); }), &elapsed);
        QVERIFY(error);
        QCOMPARE(error->kind(), EOException::Kind::Connection);
        QVERIFY2(error->message().startsWith(QStringLiteral("Le serveur de base de données « 127.0.0.1:")) &&
                     error->message().contains(QStringLiteral("est injoignable")),
                 qPrintable(error->message()));
        QVERIFY(elapsed < 5000);
    }

    void refusedLoginAndMissingDatabase()
    {
        auto error =
            fetchError(variant(db->connectionDictionary(), [](QUrl &url) { url.setUserName("inconnu"); }));
        QVERIFY(error);
        QCOMPARE(error->kind(), EOException::Kind::Connection);
        QVERIFY2(
            error->message().contains(QStringLiteral("refuse la connexion de l'utilisateur « inconnu »")),
            qPrintable(error->message()));

        error =
            fetchError(variant(db->connectionDictionary(), [](QUrl &url) { url.setPath("/absente_xyz"); }));
        QVERIFY(error);
        QCOMPARE(error->kind(), EOException::Kind::Connection);
        QVERIFY2(error->message().startsWith(QStringLiteral("La base de données « absente_xyz » n'existe pas "
                                                            "sur le serveur « 127.0.0.1:")),
                 qPrintable(error->message()));
    }

    void wrongPasswordIsRefused()
    {
        db->exec(QStringLiteral("DO $$ BEGIN CREATE ROLE locavia_mdp LOGIN PASSWORD 'juste'; "
                                "EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END $$"));
        const QVariantMap wrong =
            variant(db->connectionDictionary(), [](QUrl &url) { url.setUserName("locavia_mdp"); });
        QVariantMap withWrongPassword = wrong;
        withWrongPassword.insert(QStringLiteral("password"), QStringLiteral("faux"));
        const auto error = fetchError(withWrongPassword);
        QVERIFY2(error, "the server accepted a wrong password: is the role trusted by pg_hba.conf?");
        QVERIFY2(error->message().contains(QStringLiteral("identifiant ou mot de passe incorrect")),
                 qPrintable(error->message()));
        // The right password gets in (the role may read nothing: the error, if any, is not about the login).
        QVariantMap withRightPassword = wrong;
        withRightPassword.insert(QStringLiteral("password"), QStringLiteral("juste"));
        const auto other = fetchError(withRightPassword);
        QVERIFY(!other || other->kind() != EOException::Kind::Connection);
    }

    void anAccountOutsideTheClientsIsToldOfRights()
    {
        // The schema is there: an account the administrator left out of the clients' group must hear about
        // its rights, not be sent to install a schema that would then be installed twice.
        const QString login = TestDatabase::login(TestDatabase::Role::Outsider);
        QVERIFY2(!login.isEmpty(), "the cluster names no login outside the clients' group");
        // The model's own dictionary: its search path names the inventory's schema.
        const QVariantMap outsider =
            variant(db->model().connectionDictionary(), [&login](QUrl &url) { url.setUserName(login); });
        const auto error = fetchError(outsider);
        QVERIFY(error);
        QVERIFY2(error->message().startsWith(
                     QStringLiteral("Droits insuffisants : le compte « %1 »").arg(login)) &&
                     error->message().contains(QStringLiteral("groupe des utilisateurs du programme")) &&
                     !error->message().contains(QStringLiteral("install")),
                 qPrintable(error->message()));
    }

    void theTestServerTrustsNobody()
    {
        // Any local account could otherwise act as one of the server's roles while the tests run: without
        // the password that scripts/pg-cluster keeps in its password file, the fixture's own role is refused.
        const QByteArray passwords = qgetenv("PGPASSFILE");
        qputenv("PGPASSFILE", "/nonexistent");
        const auto error = fetchError(db->connectionDictionary());
        qputenv("PGPASSFILE", passwords);
        QVERIFY2(error, "the test server let the room manager in without a password");
        QCOMPARE(error->kind(), EOException::Kind::Connection);
    }

    void silentServerIsGivenUpInBoundedTime()
    {
        // Listens, but never answers: the connection is accepted by the system and then nothing comes.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        QVariantMap dictionary =
            variant(db->connectionDictionary(), [&](QUrl &url) { url.setPort(silent.serverPort()); });
        dictionary.insert(QStringLiteral("connectTimeout"), 2);
        qint64 elapsed = 0;
        const auto error = fetchError(dictionary, &elapsed);
        QVERIFY(error);
        QCOMPARE(error->kind(), EOException::Kind::Connection);
        QVERIFY2(error->message().contains(QStringLiteral("ne répond pas")), qPrintable(error->message()));
        QVERIFY2(elapsed >= 1500 && elapsed < 10000, qPrintable(QString::number(elapsed)));
    }

    void droppedIdleConnectionIsOpenedAgain()
    {
        auto &bus = db->dataBus();
        QVERIFY(!db->addBuilding(QStringLiteral("SCI"), QStringLiteral("SCIENCES")).isEmpty());
        QVERIFY(db->addRoom(QStringLiteral("SCI"), QStringLiteral("1"), QStringLiteral("B12")) > 0);
        const int before = PQbackendPID(adaptor().handle());
        terminateDataBusSession();

        const auto rooms = bus.fetchArray(QStringLiteral("SallesVix"), eo::EOQualifierPtr(), {});
        QCOMPARE(rooms.size(), 1);
        QVERIFY(PQbackendPID(adaptor().handle()) != before);
        // A procedure after the drop works as well.
        terminateDataBusSession();
        QVERIFY(db->addRoom(QStringLiteral("SCI"), QStringLiteral("1"), QStringLiteral("B13")) > 0);
        QVERIFY(db->takeAlerts().isEmpty());
    }

    void droppedConnectionEndsItsTransactionCleanly()
    {
        auto &bus = db->dataBus();
        bus.beginTransaction();
        QVERIFY(bus.executeProcedureSansTransaction(QStringLiteral("insUnite"),
                                                    {{"uniabrev", "kg"}, {"unilibelle", "kilogramme"}}));
        terminateDataBusSession();
        QVERIFY(!bus.executeProcedureSansTransaction(QStringLiteral("insUnite"),
                                                     {{"uniabrev", "g"}, {"unilibelle", "gramme"}}));
        auto alerts = db->takeAlerts();
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts.first().title, QStringLiteral("ERREUR..."));
        QVERIFY2(alerts.first().message.contains(QStringLiteral("a été perdue")) &&
                     alerts.first().message.contains(QStringLiteral("transaction en cours a été annulée")),
                 qPrintable(alerts.first().message));
        // A later call of the same transaction must not run alone on a new connection, nor its commit pass
        // for a success.
        QVERIFY(!bus.executeProcedureSansTransaction(QStringLiteral("insUnite"),
                                                     {{"uniabrev", "m"}, {"unilibelle", "mètre"}}));
        alerts = db->takeAlerts();
        QCOMPARE(alerts.size(), 1);
        QVERIFY2(alerts.first().message.contains(QStringLiteral("transaction en cours a été annulée")),
                 qPrintable(alerts.first().message));
        QVERIFY_THROWS_EXCEPTION(EOException, bus.commitTransaction());
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM UNITE")).toInt(), 0);
        // The caller rolls back as usual; nothing of the transaction remains, and the next call works.
        bus.rollbackTransaction();
        QVERIFY(db->takeAlerts().isEmpty());
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM UNITE")).toInt(), 0);
        QVERIFY(
            bus.executeProcedure(QStringLiteral("insUnite"), {{"uniabrev", "g"}, {"unilibelle", "gramme"}}));
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM UNITE")).toInt(), 1);
    }

    void abortedTransactionIsNotReportedAsCommitted()
    {
        auto &bus = db->dataBus();
        bus.beginTransaction();
        QVERIFY(bus.executeProcedureSansTransaction(QStringLiteral("insUnite"),
                                                    {{"uniabrev", "kg"}, {"unilibelle", "kilogramme"}}));
        // Something else on the same connection fails outside the adaptor's care: the server aborts the
        // transaction and will answer COMMIT with ROLLBACK.
        PQclear(PQexec(adaptor().handle(), "SELECT 1/0"));
        try {
            bus.commitTransaction();
            QFAIL("a transaction the server aborted must not pass for committed");
        } catch (const EOException &error) {
            QVERIFY2(error.message().contains(QStringLiteral("annulée")), qPrintable(error.message()));
        }
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM UNITE")).toInt(), 0);
    }

    void valuesTheServerCannotKeepAreRefused()
    {
        QVERIFY(!db->addBuilding(QStringLiteral("SCI"), QStringLiteral("SCIENCES")).isEmpty());
        const QString withNul = QStringLiteral("avant") + QChar(0) + QStringLiteral("' OR '1'='1");
        try {
            db->dataBus().fetchArray(QStringLiteral("SallesVix"), QStringLiteral("salDescriptif=%@"),
                                     {withNul}, {});
            QFAIL("a value the server cannot hold must not be cut silently");
        } catch (const EOException &error) {
            QVERIFY2(error.message().contains(QStringLiteral("caractère nul")), qPrintable(error.message()));
        }
        QCOMPARE(db->addRoom(QStringLiteral("SCI"), QStringLiteral("1"), QStringLiteral("N1"),
                             {{"salDescriptif", withNul}}),
                 qint64(-1));
        QCOMPARE(db->takeAlerts().size(), 1);
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM SOLMA.SALLES")).toInt(), 0);
    }

    void roundTripsOfCallsAndFetches()
    {
        auto &bus = db->dataBus();
        QVERIFY(!db->addBuilding(QStringLiteral("SCI"), QStringLiteral("SCIENCES")).isEmpty());
        const qint64 start = adaptor().roundTrips();
        // A call in its own transaction: BEGIN travels with the call, then COMMIT.
        QVERIFY(
            bus.executeProcedure(QStringLiteral("insUnite"), {{"uniabrev", "kg"}, {"unilibelle", "kilo"}}));
        QCOMPARE(adaptor().roundTrips() - start, 2);
        // A fetch outside a transaction: one.
        bus.fetchArray(QStringLiteral("Unite"), eo::EOQualifierPtr(), {});
        QCOMPARE(adaptor().roundTrips() - start, 3);
        // Inside an open transaction, the savepoint travels with the call: still one per call.
        bus.beginTransaction();
        QVERIFY(bus.executeProcedureSansTransaction(QStringLiteral("insUnite"),
                                                    {{"uniabrev", "g"}, {"unilibelle", "gramme"}}));
        QVERIFY(bus.executeProcedureSansTransaction(QStringLiteral("insUnite"),
                                                    {{"uniabrev", "t"}, {"unilibelle", "tonne"}}));
        bus.commitTransaction();
        QCOMPARE(adaptor().roundTrips() - start, 6);
        // A transaction with no statement costs nothing.
        bus.beginTransaction();
        bus.commitTransaction();
        QCOMPARE(adaptor().roundTrips() - start, 6);
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM UNITE")).toInt(), 3);
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    TestServerConnection test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ServerConnection.moc"
