// The demo's HTTP requests, one class per method: each turns its address and
// parameters into a Qt network request and starts it on a manager. Plain
// classes; main thread.
#pragma once

#include <memory>

#include <QJsonObject>
#include <QMap>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include "network/kivo_json_body.h"

class KivoHttpRequest {
  public:
    explicit KivoHttpRequest(const QString& address);
    virtual ~KivoHttpRequest();

    // The started reply, or empty when nothing was sent.
    virtual std::unique_ptr<QNetworkReply> sendRequest(QNetworkAccessManager* manager) = 0;
    virtual QString debugString() = 0;
    // The address parsed tolerantly; the port set when greater than 0.
    virtual QUrl destinationUrl();
    // A non-empty valid URL and a manager.
    virtual bool canSendRequest(QNetworkAccessManager* manager);

    QString address() const { return m_address; }
    void setAddress(const QString& address) { m_address = address; }
    int port() const { return m_port; }
    void setPort(int port) { m_port = port; }

  private:
    QString m_address;
    int m_port = 0;
};

class KivoHttpGetRequest : public KivoHttpRequest {
  public:
    explicit KivoHttpGetRequest(const QString& address);

    void addParameter(const QString& key, const QVariant& value) { m_parameters[key] = value; }
    void setParameter(const QMap<QString, QVariant>& parameters) { m_parameters = parameters; }
    QMap<QString, QVariant> parameters() const { return m_parameters; }

    // "k=v&k=v" in key order, nothing encoded; the URL's tolerant parser
    // encodes what it must.
    QString parametersString() const;
    static QString parametersString(const QMap<QString, QVariant>& parameters);

    QNetworkRequest generateRequest(QNetworkAccessManager* manager);
    std::unique_ptr<QNetworkReply> sendRequest(QNetworkAccessManager* manager) override;
    QString debugString() override;

  private:
    QMap<QString, QVariant> m_parameters;
};

class KivoHttpPostRequest : public KivoHttpGetRequest {
  public:
    explicit KivoHttpPostRequest(const QString& address);

    // The body: the parameters as one JSON object.
    std::unique_ptr<QNetworkReply> sendRequest(QNetworkAccessManager* manager) override;
    QString debugString() override;

    QStringList filters() const { return m_filters; }
    void setFilters(const QStringList& filters) { m_filters = filters; }
    void setFiltersKey(const QString& key) { m_filtersKey = key; }
    // The parameters, plus {filtersKey: {filter: "true", ...}} when there
    // are filters. Not what is sent.
    QJsonObject jsonRequest() const;

  private:
    QStringList m_filters;
    QString m_filtersKey;
};

class KivoHttpPutRequest : public KivoHttpPostRequest {
  public:
    explicit KivoHttpPutRequest(const QString& address);

    void addGetParameter(const QString& key, const QString& value) { m_query[key] = value; }
    void addPostParameter(const QString& key, const QString& value) { m_body[key] = value; }
    std::unique_ptr<QNetworkReply> sendRequest(QNetworkAccessManager* manager) override;
    QString debugString() override;

  private:
    QMap<QString, QVariant> m_query;
    QMap<QString, QVariant> m_body;
};

class KivoHttpDeleteRequest : public KivoHttpGetRequest {
  public:
    explicit KivoHttpDeleteRequest(const QString& address);
    std::unique_ptr<QNetworkReply> sendRequest(QNetworkAccessManager* manager) override;
    QString debugString() override;
};
