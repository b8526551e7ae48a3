/*
 * Turns a message into mail text, stores it in the mail folder and, when an SMTP URL is set,
 * queues the same text for delivery. The constructor prepares the folder, so send() can rely on
 * it. send() renders first, then writes and renames the file, and enqueues last, so a failed open
 * or rename throws before SMTP sees the message.
 */
#include "mail/mail_folder_mailer.hpp"

#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "util/crypto.hpp"
#include "util/time.hpp"

namespace tuvo::mail {

namespace {

// Header values are single lines: a CR or LF would let a value inject headers.
std::string header_value(const std::string& text) {
  std::string out;
  // One space replaces each character, so "a\r\nb" becomes "a", two spaces, "b", and the length
  // stays the same.
  for (const char c : text) out.push_back(c == '\r' || c == '\n' ? ' ' : c);
  return out;
}

// Drops each CR and then expands each LF, so "a\nb" and "a\r\nb" both give "a\r\nb\r\n". A CR
// without an LF disappears.
std::string crlf_lines(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') continue;
    if (text[i] == '\n') {
      out += "\r\n";
    } else {
      out.push_back(text[i]);
    }
  }
  // Empty text becomes a single CRLF; text that already ended in a newline gets no second one.
  if (out.size() < 2 || out.compare(out.size() - 2, 2, "\r\n") != 0) out += "\r\n";
  return out;
}

bool is_ascii(const std::string& text) {
  for (const char c : text) {
    // The cast matters where char is signed: bytes from 0x80 up would otherwise be negative and
    // pass as ASCII.
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// RFC 2047 encoded word for a subject that is not plain ASCII.
std::string encode_subject(const std::string& subject) {
  if (is_ascii(subject)) return subject;
  static const char* const b64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  // Three bytes become four characters. "Zoë" is 5A 6F C3 AB in UTF-8: the loop turns the first
  // three into "Wm/D", and the byte left over becomes "qw==" below.
  for (; i + 2 < subject.size(); i += 3) {
    const unsigned v = (static_cast<unsigned char>(subject[i]) << 16) |
                       (static_cast<unsigned char>(subject[i + 1]) << 8) |
                       static_cast<unsigned char>(subject[i + 2]);
    out += {b64[(v >> 18) & 63], b64[(v >> 12) & 63], b64[(v >> 6) & 63], b64[v & 63]};
  }
  if (i < subject.size()) {
    unsigned v = static_cast<unsigned char>(subject[i]) << 16;
    if (i + 1 < subject.size()) v |= static_cast<unsigned char>(subject[i + 1]) << 8;
    out += b64[(v >> 18) & 63];
    out += b64[(v >> 12) & 63];
    out += i + 1 < subject.size() ? b64[(v >> 6) & 63] : '=';
    out += '=';
  }
  return "=?UTF-8?B?" + out + "?=";
}

}  // namespace

std::string render_eml(const std::string& from, const MailMessage& message,
                       const std::string& message_id_domain) {
  std::string eml;
  eml += "From: " + header_value(from) + "\r\n";
  eml += "To: " + header_value(message.to) + "\r\n";
  // Line breaks are replaced before encoding, because afterwards they would be hidden inside the
  // base64 text.
  eml += "Subject: " + encode_subject(header_value(message.subject)) + "\r\n";
  eml += "Date: " + format_mail_date(Clock::now()) + "\r\n";
  eml += "Message-ID: <" + new_uuid() + "@" + header_value(message_id_domain) + ">\r\n";
  eml += "MIME-Version: 1.0\r\n";
  eml += "Content-Type: text/plain; charset=utf-8\r\n";
  eml += "Content-Transfer-Encoding: 8bit\r\n";
  eml += "\r\n";
  eml += crlf_lines(message.text);
  return eml;
}

MailFolderMailer::MailFolderMailer(std::filesystem::path folder, std::string from,
                                   std::string message_id_domain, SmtpSettings smtp)
    : folder_(std::move(folder)), from_(std::move(from)), domain_(std::move(message_id_domain)) {
  std::filesystem::create_directories(folder_);
  // Replacing the mode also removes group and other access from a folder that existed before.
  std::filesystem::permissions(folder_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace);
  if (!smtp.url.empty()) smtp_ = std::make_unique<SmtpSender>(std::move(smtp));
}

void MailFolderMailer::send(const MailMessage& message) {
  const std::string eml = render_eml(from_, message, domain_);
  // "2024-01-02T10:00:00.123Z" -> "20240102T100000123Z": names sort by time.
  std::string stamp;
  for (const char c : now_instant()) {
    if (c != '-' && c != ':' && c != '.') stamp.push_back(c);
  }
  char seq[16];
  // The counter separates messages of the same millisecond. The modulo keeps it at six digits, so
  // names keep their width; after 999999 it restarts at 000000.
  std::snprintf(seq, sizeof seq, "%06u", sequence_.fetch_add(1) % 1000000);
  const auto name = stamp + "-" + seq + ".eml";
  // The temporary file lies in the target folder, so the rename stays within one directory.
  const auto temp = folder_ / ("." + name + ".tmp");
  {
    // The inner block closes the stream, writing out its buffer, before the rename below.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << eml;
    if (!out) throw std::runtime_error("cannot write mail to " + temp.string());
  }
  std::filesystem::rename(temp, folder_ / name);
  if (smtp_) smtp_->enqueue(from_, message.to, eml);
}

}  // namespace tuvo::mail
