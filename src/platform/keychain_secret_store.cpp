/*
 * Stores one secret through a QtKeychain write job and returns once the job reports. Any job error
 * becomes an Exception that names the key but not the secret.
 */
#include "keychain_secret_store.h"

#include "core/errors.h"

#include <QCoroSignal>
#include <qt6keychain/keychain.h>

#include <memory>

KeychainSecretStore::KeychainSecretStore(QString service)
    : _service(std::move(service))
{ }

QCoro::Task<> KeychainSecretStore::write(QString name, QString secret)
{
    // Auto-delete is switched off below so error() can still be read after finished. This holder
    // schedules deletion on every exit.
    const std::unique_ptr<QKeychain::WritePasswordJob, void (*)(QKeychain::Job *)> job(
        new QKeychain::WritePasswordJob(_service), [](QKeychain::Job *j) { j->deleteLater(); });
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(name);
    job->setTextData(secret);

    // The job may report at once from start(); a signal awaited afterwards would be missed.
    bool finished = false;
    // The job is the connection's context, and the flag lives in the coroutine frame for as long
    // as the job does.
    QObject::connect(
        job.get(), &QKeychain::Job::finished, job.get(), [&finished] { finished = true; });
    job->start();
    if (!finished)
        co_await qCoro(job.get(), &QKeychain::Job::finished);

    // Checked on both paths, so a job that finished inside start() still has its error reported.
    if (job->error() != QKeychain::NoError)
        throw Exception(QStringLiteral("Could not store \"%1\" in the secret store: %2")
                            .arg(name, job->errorString()));
}
