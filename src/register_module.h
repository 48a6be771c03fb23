#pragma once

#include <memory>

class HttpClient;

// Knows how to build the HTTP client the account API is reached through.
class RegisterModule
{
public:
    // A new client whose base URL is the account API's.
    std::shared_ptr<HttpClient> httpClient() const;
};
