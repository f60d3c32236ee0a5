// The physics benchmark in a page: its flags come from the query (?arg=--benchmark_filter=…),
// and what it prints is kept for the test driver, with a flag once it has finished.
if (typeof window === 'object') {
  Module.arguments = new URLSearchParams(location.search).getAll('arg');
  window.benchOutput = [];
  window.benchDone = false;
  Module.print = (line) => window.benchOutput.push(line);
  Module.postRun = [() => { window.benchDone = true; }];
}
