// http.h -- an HTTP/1.0 client request with completion delivered on the main thread
#pragma once
#include "platform/asyncevent.h"
#include "platform/text.h"

class c_HttpRequest;

class c_IOnHttpRequestComplete {
public:
    virtual ~c_IOnHttpRequestComplete() = default;
    virtual int p_OnHttpRequestComplete(c_HttpRequest* request) = 0;
};
