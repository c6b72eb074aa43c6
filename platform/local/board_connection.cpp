/*
 * Sends blocking HTTP requests through one reused curl handle and gathers each answer in memory.
 * Get and Post both end in Send, which clears the handle's options, sets them afresh and performs
 * the request; meanwhile libcurl calls Receive with body bytes and Progress to ask whether to
 * stop. The options point at Send's own locals and arguments, valid only until it returns, so one
 * object serves one request at a time.
 */
#include "platform/local/board_connection.h"

#include <curl/curl.h>

#include <mutex>
#include <utility>

namespace platform::local {
namespace {

// The longest answer the board gives is a page of a hundred entries.
constexpr std::size_t kMaxAnswerBytes = 1 << 20;
constexpr long kConnectSeconds = 3;
constexpr long kRequestSeconds = 5;

struct Received {
  std::string body;
  bool too_large = false;
};

// Returning fewer bytes than were handed over makes libcurl fail the transfer; the flag lets Send
// give the real reason instead of curl's write error. The limit is 1 << 20 = 1,048,576 bytes: with
// 1,048,000 held, a chunk of 576 is taken and one of 577 is not.
std::size_t Receive(char* data, std::size_t size, std::size_t count, void* user) {
  auto* received = static_cast<Received*>(user);
  const std::size_t bytes = size * count;
  if (received->body.size() + bytes > kMaxAnswerBytes) {
    received->too_large = true;
    return 0;
  }
  received->body.append(data, bytes);
  return bytes;
}

// A non-zero return aborts the transfer. libcurl calls this on the thread that is inside Send, so
// the callback must not need a lock which that thread already holds.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* cancelled = static_cast<const BoardConnection::Cancelled*>(user);
  return (*cancelled && (*cancelled)()) ? 1 : 0;
}

}  // namespace

struct BoardConnection::Handle {
  CURL* curl = nullptr;
  ~Handle() {
    if (curl)
      curl_easy_cleanup(curl);
  }
};

std::string BoardConnection::CheckAddress(const std::string& address) {
  if (!address.starts_with("http://") && !address.starts_with("https://"))
    return "it must start with http:// or https://";
  for (const char c : address) {
    // Without the cast, a UTF-8 byte such as 0xC3 would be negative where char is signed and be
    // refused as a control character.
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f)
      return "it holds a space or a control character";
  }
  return {};
}

BoardConnection::BoardConnection(std::string address, Cancelled cancelled)
    : address_(std::move(address)),
      cancelled_(std::move(cancelled)),
      handle_(std::make_unique<Handle>()) {
  // Not thread-safe itself, and needed once in the process.
  static std::once_flag initialised;
  std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  // Paths start with a slash, so one left here would be doubled in the URL.
  while (!address_.empty() && address_.back() == '/')
    address_.pop_back();
}

BoardConnection::~BoardConnection() = default;

HttpAnswer BoardConnection::Get(const std::string& path, const std::string& token) {
  return Send(path, nullptr, token);
}

HttpAnswer BoardConnection::Post(const std::string& path, const std::string& json,
                                 const std::string& token) {
  return Send(path, &json, token);
}

HttpAnswer BoardConnection::Send(const std::string& path, const std::string* body,
                                 const std::string& token) {
  HttpAnswer answer;
  if (!handle_->curl)
    handle_->curl = curl_easy_init();
  CURL* curl = handle_->curl;
  if (!curl) {
    answer.error = "libcurl could not start";
    return answer;
  }
  // Drops the previous request's options, such as a POST body, but keeps its live connection for
  // reuse.
  curl_easy_reset(curl);
  const std::string url = address_ + path;
  Received received;
  char error[CURL_ERROR_SIZE] = {};
  curl_slist* headers = curl_slist_append(nullptr, "Accept: application/json");
  if (body)
    headers = curl_slist_append(headers, "Content-Type: application/json");
  const std::string authorization = "Authorization: Bearer " + token;
  if (!token.empty())
    headers = curl_slist_append(headers, authorization.c_str());
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, kRequestSeconds);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Receive);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &received);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &cancelled_);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
  if (body) {
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // libcurl does not copy these bytes: the caller's string must outlive the perform call.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body->data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
  }
  const CURLcode result = curl_easy_perform(curl);
  curl_slist_free_all(headers);
  if (result != CURLE_OK) {
    answer.error = received.too_large ? "the answer is too large"
                   : error[0]         ? error
                                      : curl_easy_strerror(result);
    return answer;
  }
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
  answer.body = std::move(received.body);
  return answer;
}

}  // namespace platform::local
