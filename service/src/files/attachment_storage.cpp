/*
 * Signs and checks the addresses attachments are fetched by, and opens the blob folder and the
 * link key under the data directory. Signing and checking build the same subject text from the
 * row, so a change to that text makes addresses already handed out fail.
 */
#include "files/attachment_storage.hpp"

namespace tuvo::files {

namespace {

std::string_view variant_name(FileVariant variant) {
  return variant == FileVariant::Full ? "file" : "thumb";
}

// What a token grants: one variant of one attachment, for the account that owns it.
std::string subject(const store::AttachmentRow& row, FileVariant variant) {
  // The newlines keep neighbouring fields apart, so "ab" with "c" and "a" with "bc" give different
  // texts.
  return "attachment\n" + row.id + "\n" + std::string(variant_name(variant)) + "\n" + row.owner_id;
}

}  // namespace

AttachmentStorage::AttachmentStorage(const std::filesystem::path& data_dir, AttachmentLimits limits)
    : blobs_(data_dir / "attachments"),
      links_(SignedLinks::open(data_dir / "attachment-links.key")),
      limits_(limits) {}

void AttachmentStorage::sign_addresses(store::AttachmentRow& row, SignedLinks::Seconds now) const {
  const auto expires = link_expiry(now, limits_.link_lifetime.count());
  const auto address = [&](FileVariant variant) {
    return "/api/attachments/" + row.id + "/" + std::string(variant_name(variant)) +
           "?token=" + links_.token(subject(row, variant), expires);
  };
  row.url = address(FileVariant::Full);
  // Without a preview the address carries the full file's token, which must be checked as Full.
  row.thumb_url = row.thumb_key ? address(FileVariant::Thumb) : row.url;
}

SignedLinks::Check AttachmentStorage::check_address(const store::AttachmentRow& row,
                                                    FileVariant variant, std::string_view token,
                                                    SignedLinks::Seconds now) const {
  return links_.verify(subject(row, variant), token, now);
}

}  // namespace tuvo::files
