/*
 * Each call builds a new HTTP client from deployment::accountApiBaseUrl, shared through a
 * shared_ptr.
 */
#include "register_module.h"

#include "platform/http_client.h"

#include <deployment_values.h>

std::shared_ptr<HttpClient> RegisterModule::httpClient() const
{
    return std::make_shared<HttpClient>(QUrl(QString::fromLatin1(deployment::accountApiBaseUrl)));
}
