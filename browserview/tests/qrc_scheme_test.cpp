// The "qrc" resource handler on its own: which resource a URL names, how it
// is read out, what it answers, and which requests it refuses.
#include <gtest/gtest.h>

#include <QFile>
#include <vector>

#include "scheme/kivo_qcef_scheme.h"
#include "support/captured_warnings.h"

using KivoQCefScheme::QrcSchemeHandler;

namespace {

// Result of one request; when opened is false the other members keep their defaults, so a length
// of -1 means the headers were not fetched.
struct Served {
    bool opened = false;
    KivoQCefResponse response;
    int64_t length = -1;
    std::vector<int> reads;
    QByteArray body;
};

// Drives a handler in the order it expects: Open, GetResponseHeaders, then Read until it returns
// false. bufferSize caps each single read.
Served serve(const QString& method, const QString& url, int bufferSize = 4096) {
    Served served;
    KivoQCefRefPtr<KivoQCefResourceHandler> handler =
        KivoQCefScheme::SchemeHandlerFactory().Create(nullptr, "qrc", {method, url});
    bool handle = false;
    // A request counts as opened only when Open returns true and also sets handle.
    served.opened = handler->Open({method, url}, handle, nullptr) && handle;
    if (!served.opened)
        return served;
    QString redirect;
    handler->GetResponseHeaders(served.response, served.length, redirect);
    EXPECT_TRUE(redirect.isEmpty());
    std::vector<char> buffer(bufferSize);
    int read = 0;
    while (handler->Read(buffer.data(), bufferSize, read, nullptr)) {
        served.reads.push_back(read);
        served.body.append(buffer.data(), read);
    }
    // The Read that ends the loop must also reset its count to 0, not leave the size of the last
    // piece.
    EXPECT_EQ(read, 0);
    return served;
}

// A missing resource and an empty one both give an empty array, so the tests assert opened before
// comparing bodies.
QByteArray resource(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(QrcSchemeHandlerTest, UrlPathNamesTheResourceAndItIsReadOutInPieces) {
    const Served index = serve("GET", "qrc:///index.html?x=1#top");
    ASSERT_TRUE(index.opened);
    EXPECT_EQ(index.body, resource(":/index.html"));
    EXPECT_EQ(index.length, index.body.size());
    EXPECT_EQ(index.response.status, 200);
    EXPECT_EQ(index.response.mimeType, "text/html");

    const Served spaced = serve("GET", "qrc:///my%20page.html");
    ASSERT_TRUE(spaced.opened);
    EXPECT_EQ(spaced.body, resource(":/my page.html"));

    // Ten bytes through a 4-byte buffer come as 4, 4 and 2.
    const Served ten = serve("GET", "qrc:///ten.txt", 4);
    EXPECT_EQ(ten.reads, std::vector<int>({4, 4, 2}));
    EXPECT_EQ(ten.body, "0123456789");

    const Served script = serve("GET", "qrc:///qtwebchannel/qwebchannel.js");
    ASSERT_TRUE(script.opened);
    EXPECT_EQ(script.response.mimeType, "application/javascript");
}

TEST(QrcSchemeHandlerTest, RefusesOtherMethodsQuietlyAndMissingResourcesWithAWarning) {
    browserview_testing::CapturedMessages messages;
    // The refused POST comes first: captured lines accumulate, so all() could not be empty after
    // the warnings below.
    EXPECT_FALSE(serve("POST", "qrc:///index.html").opened);
    EXPECT_TRUE(messages.all().isEmpty());
    EXPECT_FALSE(serve("GET", "qrc:///absent.html").opened);
    EXPECT_TRUE(messages.contains("QResource '/absent.html' not found or is empty"));
    EXPECT_FALSE(serve("GET", "qrc:///empty.html").opened);
    EXPECT_TRUE(messages.contains("QResource '/empty.html' not found or is empty"));
}

}  // namespace
