#pragma once
// Outgoing e-mail. Every message is written as an .eml file into the mail folder (so a local
// installation and the tests can read it), and also sent over SMTP when that is configured.
#include <string>

namespace tuvo::mail {

struct MailMessage {
  std::string to;       // one address
  std::string subject;  // one line
  std::string text;     // plain text body
};

class Mailer {
 public:
  virtual ~Mailer() = default;
  // Never blocks on the network; throws only when the message cannot even be written down.
  virtual void send(const MailMessage& message) = 0;
};

// RFC 5322 text of a message (headers, blank line, body with CRLF line ends).
std::string render_eml(const std::string& from, const MailMessage& message,
                       const std::string& message_id_domain);

}  // namespace tuvo::mail
