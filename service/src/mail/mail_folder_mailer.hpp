#pragma once
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "mail/mailer.hpp"
#include "mail/smtp_sender.hpp"

namespace tuvo::mail {

// Writes each message to `<folder>/<instant>-<sequence>.eml` (atomically: written under a
// temporary name, then renamed), and hands it to SMTP when configured.
class MailFolderMailer final : public Mailer {
 public:
  MailFolderMailer(std::filesystem::path folder, std::string from, std::string message_id_domain,
                   SmtpSettings smtp);

  void send(const MailMessage& message) override;

 private:
  std::filesystem::path folder_;
  std::string from_;
  std::string domain_;
  std::atomic<unsigned> sequence_{0};
  std::unique_ptr<SmtpSender> smtp_;
};

}  // namespace tuvo::mail
