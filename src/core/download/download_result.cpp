/*
 * Finds, without any connection, the failures that settings alone cause, and masks the password in
 * texts shown to people.
 */
#include "download/download_result.h"

namespace bsql {

std::optional<DownloadResult> settingsFailure(const DownloadConfig& config) {
    if (config.host.trimmed().isEmpty())
        return DownloadResult{DownloadOutcome::NoServer,
                              QStringLiteral("No download server is set (setting downloadHost).")};
    QString problem;
    // requestUrl's problem text may quote the host or path, so it is masked.
    if (config.requestUrl(&problem).isEmpty())
        return DownloadResult{DownloadOutcome::BadSetting, withoutSecret(problem, config.password)};
    return std::nullopt;
}

QString withoutSecret(QString text, const QString& secret) {
    // An empty secret is skipped, since replacing it would alter the text.
    if (!secret.isEmpty()) text.replace(secret, QStringLiteral("***"));
    return text;
}

}  // namespace bsql
