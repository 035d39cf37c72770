// A KCP server on a free loopback port, which it prints. It echoes each stream or, given a TCP address, relays to that.
package main

import (
	"fmt"
	"io"
	"log"
	"net"
	"os"

	kcp "github.com/xtaci/kcp-go"
)

func must[T any](value T, err error) T {
	if err != nil {
		log.Fatal(err)
	}
	return value
}

func main() {
	listener := must(kcp.ListenWithOptions("127.0.0.1:0", nil, 0, 0))
	fmt.Println(listener.Addr().(*net.UDPAddr).Port)
	for {
		session := must(listener.AcceptKCP())
		session.SetStreamMode(true)
		session.SetNoDelay(0, 10, 2, 1)
		session.SetWindowSize(128, 128)
		if len(os.Args) < 2 {
			go io.Copy(session, session)
			continue
		}
		server := must(net.Dial("tcp", os.Args[1]))
		go io.Copy(server, session)
		go io.Copy(session, server)
	}
}
