#pragma once
// A long-lived response body written piece by piece (server-sent events).
//
// A handler answers with a StreamProducer. Once the response head is on the wire, the server calls
// attach() with a sink; the producer then sends chunks from any thread. The server destroys the
// producer when the connection ends, so a producer releases its subscriptions in its destructor.
#include <memory>
#include <string>

namespace tuvo::http {

class StreamSink {
 public:
  virtual ~StreamSink() = default;
  // Queues a chunk; never blocks. Thread-safe. Ignored after the connection has closed.
  virtual void send(std::string chunk) = 0;
  // Ends the response and closes the connection. Thread-safe.
  virtual void close() = 0;
};

class StreamProducer {
 public:
  virtual ~StreamProducer() = default;
  // Called once, on the connection's I/O thread, after the head has been written.
  virtual void attach(std::shared_ptr<StreamSink> sink) = 0;
};

}  // namespace tuvo::http
