/* The data-centre library's built-in hosts and connection settings, replaced
   by a deployment before "/base/init" (a private or loopback one).

   kivo_halladc_settings_set_builtins takes one JSON object; every key is
   optional and replaces the built-in of every environment:
     "api_url", "update_url", "report_url", "feedback_url", "storage_url",
     "push_url", "push_addresses" (';'-separated), "root_cert_domain",
     "net_agent_domain": texts;
     "stats_host": the host (and port) of the room's event reports, for
       every environment;
     "net_agent_backup_addresses": an array of texts;
     "push_port": the push channel's TCP port, 1 to 65535;
     "root_ca": PEM authorities trusted beside the system's (verification
       stays on);
     "nat64": false keeps sockets off the NAT64 form.
   Returns 0; -1 when the text is not such an object (nothing changed); -2
   once the library runs (nothing changed). Any host thread may call. */
#ifndef HALLADC_EXPORTS_BUILTINS_H
#define HALLADC_EXPORTS_BUILTINS_H

#ifdef __cplusplus
extern "C" {
#endif

#define HALLADC_BUILTINS_VISIBLE __attribute__((visibility("default")))

HALLADC_BUILTINS_VISIBLE int kivo_halladc_settings_set_builtins(const char* builtins_json);

#ifdef __cplusplus
}
#endif

#endif /* HALLADC_EXPORTS_BUILTINS_H */
