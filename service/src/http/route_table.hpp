#pragma once
// A routing table over path segments. Literal segments win over ":param" segments at every level,
// so "/tasks/tree" reaches its own route even though "/tasks/:id" exists; when a literal branch
// dead-ends, matching backtracks into the parameter branch. Parameter values are percent-decoded
// per segment (so "tasklist%3Asettings" arrives as "tasklist:settings").
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "http/request.hpp"
#include "http/url.hpp"

namespace tuvo::http {

using PathParams = std::vector<std::pair<std::string, std::string>>;

template <class Target>
class RouteTable {
 public:
  struct Match {
    enum class Kind { Found, NotFound, MethodNotAllowed } kind = Kind::NotFound;
    const Target* target = nullptr;
    PathParams params;
    std::vector<Method> allowed;  // for MethodNotAllowed
  };

  // Adds a route; throws std::logic_error on a duplicate or a conflicting parameter name.
  Target& add(Method method, std::string_view pattern, Target target) {
    Node* node = &root_;
    for (auto segment : split_path(pattern)) {
      if (segment.front() == ':') {
        const std::string name(segment.substr(1));
        if (!node->param) {
          node->param = std::make_unique<Node>();
          node->param_name = name;
        } else if (node->param_name != name) {
          throw std::logic_error("route " + std::string(pattern) + ": parameter :" + name +
                                 " conflicts with :" + node->param_name);
        }
        node = node->param.get();
      } else {
        auto& child = node->literals[std::string(segment)];
        if (!child) child = std::make_unique<Node>();
        node = child.get();
      }
    }
    for (const auto& [m, t] : node->targets) {
      if (m == method) {
        throw std::logic_error("duplicate route " + std::string(method_name(method)) + " " +
                               std::string(pattern));
      }
    }
    node->targets.emplace_back(method, std::move(target));
    return node->targets.back().second;
  }

  Match match(Method method, std::string_view path) const {
    const auto segments = split_path(path);
    Match result;
    PathParams params;
    const Node* first_path_match = nullptr;
    if (const Node* node = find(&root_, segments, 0, method, params, first_path_match)) {
      result.kind = Match::Kind::Found;
      result.params = std::move(params);
      for (const auto& [m, t] : node->targets) {
        if (m == method) result.target = &t;
      }
      return result;
    }
    if (first_path_match != nullptr) {
      result.kind = Match::Kind::MethodNotAllowed;
      for (const auto& [m, t] : first_path_match->targets) result.allowed.push_back(m);
    }
    return result;
  }

  // Calls visit(method, pattern, target) for every route ("/tasks/:id"), literal segments in
  // name order before the parameter segment.
  template <class Visit>
  void each(Visit&& visit) const {
    each_in(root_, std::string(), visit);
  }

 private:
  struct Node {
    std::map<std::string, std::unique_ptr<Node>, std::less<>> literals;
    std::unique_ptr<Node> param;
    std::string param_name;
    std::vector<std::pair<Method, Target>> targets;

    bool answers(Method method) const {
      for (const auto& [m, t] : targets) {
        if (m == method) return true;
      }
      return false;
    }
  };

  template <class Visit>
  static void each_in(const Node& node, const std::string& prefix, Visit& visit) {
    for (const auto& [m, t] : node.targets) visit(m, prefix.empty() ? std::string("/") : prefix, t);
    for (const auto& [name, child] : node.literals) each_in(*child, prefix + "/" + name, visit);
    if (node.param) each_in(*node.param, prefix + "/:" + node.param_name, visit);
  }

  // Depth first, literal branch before parameter branch: the first node that answers `method`.
  // Also remembers the first node the path reaches at all (for 405 and its allowed methods).
  static const Node* find(const Node* node, const std::vector<std::string_view>& segments,
                          std::size_t index, Method method, PathParams& params,
                          const Node*& first_path_match) {
    if (index == segments.size()) {
      if (node->targets.empty()) return nullptr;
      if (first_path_match == nullptr) first_path_match = node;
      return node->answers(method) ? node : nullptr;
    }
    const auto segment = segments[index];
    if (auto it = node->literals.find(segment); it != node->literals.end()) {
      if (const Node* hit =
              find(it->second.get(), segments, index + 1, method, params, first_path_match)) {
        return hit;
      }
    }
    if (node->param) {
      auto decoded = percent_decode(segment);
      if (!decoded || decoded->empty()) return nullptr;  // malformed escape: no route
      params.emplace_back(node->param_name, std::move(*decoded));
      if (const Node* hit =
              find(node->param.get(), segments, index + 1, method, params, first_path_match)) {
        return hit;
      }
      params.pop_back();
    }
    return nullptr;
  }

  Node root_;
};

}  // namespace tuvo::http
